#pragma once
// Where the game keeps its settings store and log.
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace engine {

// The --data-dir flag if given (and not empty), else $XDG_DATA_HOME/hadal
// (only an absolute XDG_DATA_HOME counts, as the XDG rules say), else
// $HOME/.local/share/hadal. The folder is created if missing; if that fails,
// ec says why and the path is still returned, so the caller can name it.
std::filesystem::path dataDirectory(const std::optional<std::string>& flag, std::error_code& ec);
// The same, throwing std::filesystem::filesystem_error (naming the folder and
// why) when the folder cannot be made or is not a folder.
std::filesystem::path dataDirectory(const std::optional<std::string>& flag);

} // namespace engine
