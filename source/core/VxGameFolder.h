#pragma once

#include <exception>
#include <filesystem>
#include <string>

// The folder a game is played from: its data/ folder holds the package
// data/data.pkg or the loose model files. The player and vxdump look here
// before they load, so that a folder without a game gets one line instead of
// a loading that finds nothing; the player's game that shows nothing for a
// file it could not read ends with such a line too.
class VxGameFolder {
public:
    // Empty when `folder` has a data/ folder with something in it; else why
    // there is no game, naming the folder looked in: "no game in <folder>:
    // it has no data folder" or "…: its data folder is empty".
    static std::string missingGame(const std::filesystem::path& folder);
    // "no game in <folder>: <why>", the folder named as missingGame names it.
    static std::string noGameIn(const std::filesystem::path& folder, const std::string& why);
    // What a loading that failed with `error` is told as: for a package the
    // password does not open, "<package>: the package password does not open
    // it (<the error's text>)"; else the error's text.
    static std::string loadingFailure(const std::exception& error, const std::string& package);
};
