#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <string>

namespace engine {

// The player's settings store: typed values by key, kept in memory and written to an XML file in the
// per-user data folder (FileUtils::getWritablePath) by `flush`. A missing key reads as "", 0, false
// (or the default given). Writing goes through a temporary file that is synced and renamed over the
// old one, so a crash at any moment leaves either the previous or the new settings on disk. A file
// that cannot be read is kept aside under another name (logged) and the store starts empty.
// Unflushed changes are lost when the instance is destroyed.
// A settings path that names something other than a regular file (a pipe, a device, a folder) is neither read
// nor replaced (logged once): the store then keeps its values in memory only.
class UserDefault {
public:
    static UserDefault* getInstance();
    static UserDefault* sharedUserDefault() { return getInstance(); }
    // Forgets the loaded store; the next getInstance reads the file again.
    static void destroyInstance();
    static void purgeSharedUserDefault() { destroyInstance(); }

    // The settings file: <writable path>UserDefault.xml.
    static std::string getXMLFilePath();
    static bool isXMLFileExist();
    // Removes the settings file (the loaded store, if any, is kept; see destroyInstance).
    static bool deleteXMLFile();

    std::string getStringForKey(const std::string& key, const std::string& defaultValue = std::string()) const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f) const;
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0) const;

    void setStringForKey(const std::string& key, const std::string& value);
    void setIntegerForKey(const std::string& key, int value);
    void setBoolForKey(const std::string& key, bool value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void deleteValueForKey(const std::string& key);
    // How many keys the store holds.
    std::size_t keyCount() const;

    // Writes every value to the file; false (and logged) when it could not be written.
    bool flush();

private:
    UserDefault();
    void load();
    bool lookup(const std::string& key, std::string* value) const;

    mutable std::mutex _mutex;
    std::map<std::string, std::string> _values;
    // The settings path names something other than a file (a pipe, a device, a folder): it is neither read nor
    // written.
    bool _unusable = false;
};

} // namespace engine
