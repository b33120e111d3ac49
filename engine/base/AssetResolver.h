#pragma once

#include <string>
#include <vector>

namespace eng {

// Finds an asset file by name in the asset folders, in order. The one place
// every kind of asset is looked up: pictures, particle descriptions, fonts
// and sounds.
class AssetResolver {
public:
    void setSearchPaths(std::vector<std::string> paths) { paths_ = std::move(paths); }
    const std::vector<std::string>& searchPaths() const { return paths_; }
    // The full path of an absolute name that exists or of the first folder's
    // file of that name; empty when none has it.
    std::string resolve(const std::string& name) const;

private:
    std::vector<std::string> paths_;
};

}  // namespace eng
