#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace fnd {

// The application bundle: the resources/ folder (images, data files, texts,
// Info.json). Its place is compiled in and can be moved with the setting
// "resources" (PLUMGROVE_RESOURCES).
class Bundle {
public:
    static Bundle& main();

    std::filesystem::path resourcePath() const;
    // The file `name`.`type` (or `name` alone when `type` is empty) in the
    // resources or their sub-folder `directory`; none when missing or when
    // the name would leave the resources folder.
    std::optional<std::filesystem::path> pathForResource(std::string_view name, std::string_view type = {},
                                                         std::string_view directory = {}) const;

    // A text value of Info.json ("CFBundleShortVersionString", "CFBundleVersion",
    // "CFBundleIdentifier", "CFBundleExecutable", ...).
    std::optional<std::string> infoString(std::string_view key) const;
    std::string shortVersion() const { return infoString("CFBundleShortVersionString").value_or(""); }
    std::string buildVersion() const { return infoString("CFBundleVersion").value_or(""); }

    // The text for `key` in the default localisation table (Localizable.json);
    // the key itself when the table has none.
    std::string localizedString(std::string_view key) const;

private:
    Bundle() = default;
};

} // namespace fnd
