#pragma once

#include "bindings/VxJsClassOf.h"

#include <js/TypeDecls.h>

struct JSClass;

// The script class "Ads": the ads manager's banners, interstitials and
// rewarded videos and whether ads were bought away, as functions of the
// class object itself (no instances). A rewarded video's completion is a
// script function, called with (watched, rewarded) and the global object as
// `this`.
class VxJsAds : public VxJsClassOf<VxJsAds> {
public:
    // Declares the class on the global object.
    static bool init(JSContext* cx, JS::HandleObject global);
};
