#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// Pictures made by the tests themselves: RGBA pixels, rows from the top.
std::string encodePng(int width, int height, const std::vector<uint8_t>& rgba);
// The same through zlib at its fastest, for large pictures: stb_image_write's
// own compressor takes 10-20 s for 4096 x 4096 of noise.
std::string encodePngQuickly(int width, int height, const std::vector<uint8_t>& rgba);
// A width × height PNG of one colour, compressed a row at a time: no buffer
// of the picture's size is made (8192 x 4096 would take 128 MB).
std::string encodeSolidPng(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
// Quality 100; the alpha channel is dropped.
std::string encodeJpeg(int width, int height, const std::vector<uint8_t>& rgba);
// A width × height picture of one colour.
std::vector<uint8_t> solidPixels(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
// A width × height picture of noise, each byte drawn alike for one seed: the
// slowest kind to decode.
std::vector<uint8_t> noisePixels(int width, int height, unsigned seed);

} // namespace testsupport
