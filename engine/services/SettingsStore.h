#pragma once

#include <map>
#include <string>

namespace eng {

// Persistent integer and boolean keys. Booleans are stored as the integers
// 1 and 0 and read back as such; a missing key reads as 0 / false.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual int getInteger(const std::string& key, int fallback = 0) const = 0;
    virtual void setInteger(const std::string& key, int value) = 0;
    virtual bool contains(const std::string& key) const = 0;

    bool getBool(const std::string& key, bool fallback = false) const {
        return contains(key) ? getInteger(key) != 0 : fallback;
    }
    void setBool(const std::string& key, bool value) { setInteger(key, value ? 1 : 0); }
};

// Keeps the keys in memory only (tests, and a fallback when no file store is set).
class MemorySettingsStore : public SettingsStore {
public:
    int getInteger(const std::string& key, int fallback = 0) const override;
    void setInteger(const std::string& key, int value) override { values_[key] = value; }
    bool contains(const std::string& key) const override { return values_.count(key) != 0; }
    const std::map<std::string, int>& values() const { return values_; }

private:
    std::map<std::string, int> values_;
};

}  // namespace eng
