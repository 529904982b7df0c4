#include "sim/OutputFile.h"

#include <fmt/format.h>

namespace sim {

OutputFile::OutputFile(std::filesystem::path finalPath)
    : finalPath_(std::move(finalPath)), temporaryPath_(TemporaryPathFor(finalPath_)) {}

OutputFile::~OutputFile() {
    Discard();
}

std::filesystem::path OutputFile::TemporaryPathFor(const std::filesystem::path& finalPath) {
    return finalPath.parent_path() / ("." + finalPath.filename().string() + ".partial");
}

bool OutputFile::Open() {
    stream_.open(temporaryPath_, std::ios::binary | std::ios::trunc);
    if (!stream_) {
        error_ = fmt::format("cannot write {}", temporaryPath_.string());
        return false;
    }
    open_ = true;
    return true;
}

bool OutputFile::Commit() {
    if (!open_) {
        error_ = fmt::format("{} was never opened", temporaryPath_.string());
        return false;
    }
    stream_.flush();
    const bool written = static_cast<bool>(stream_);
    stream_.close();
    if (!written || stream_.fail()) {
        error_ = fmt::format("writing {} failed", temporaryPath_.string());
        Discard();
        return false;
    }
    std::error_code error;
    std::filesystem::rename(temporaryPath_, finalPath_, error);
    if (error) {
        error_ = fmt::format("cannot rename {} to {}: {}", temporaryPath_.string(),
                             finalPath_.string(), error.message());
        Discard();
        return false;
    }
    open_ = false;
    return true;
}

void OutputFile::Discard() {
    if (!open_) {
        return;
    }
    if (stream_.is_open()) {
        stream_.close();
    }
    std::error_code ignored;
    std::filesystem::remove(temporaryPath_, ignored);
    open_ = false;
}

bool OutputFile::WriteAtomically(const std::filesystem::path& path, std::string_view bytes,
                                 std::string& error) {
    OutputFile file(path);
    if (!file.Open()) {
        error = file.Error();
        return false;
    }
    file.Write(bytes);
    if (!file.Commit()) {
        error = file.Error();
        return false;
    }
    return true;
}

}  // namespace sim
