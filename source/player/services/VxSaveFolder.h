#pragma once

#include <string>

// Each game keeps its saved progress in a folder of its own under the
// per-user data folder, named after its "Application Name".

// The folder name for an application name: every character other than ASCII
// letters, digits, blank, ".", "-" and "_" becomes "_", leading and trailing
// dots and blanks are dropped, and an empty result is "default". The name
// can never climb out of the data folder.
std::string saveFolderName(const std::string& applicationName);

// Points the engine's writable folder (and so the settings store) at
// <per-user data folder><saveFolderName>/. Called before the store is first
// read.
void useSaveFolderOf(const std::string& applicationName);
