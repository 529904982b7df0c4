#pragma once
// An output file written under a temporary name beside its final one (".trace.csv.partial")
// and renamed into place only by Commit, so a run that fails or is killed never leaves a file
// under the final name that looks complete. Dropped without Commit, the temporary is removed.

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace sim {

class OutputFile {
public:
    explicit OutputFile(std::filesystem::path finalPath);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // False, with the reason in Error(), when the temporary cannot be created.
    bool Open();
    void Write(std::string_view bytes) {
        stream_.write(bytes.data(), std::streamsize(bytes.size()));
    }
    std::ostream& Stream() { return stream_; }

    // Closes and checks the temporary (every write made it to disk), then renames it to the
    // final name, replacing an earlier file there. False, with the temporary removed and the
    // reason in Error(), when anything failed.
    bool Commit();
    // Removes the temporary; the final name is left as it was.
    void Discard();

    const std::filesystem::path& FinalPath() const { return finalPath_; }
    const std::filesystem::path& TemporaryPath() const { return temporaryPath_; }
    const std::string& Error() const { return error_; }

    // The temporary name used for `finalPath`.
    static std::filesystem::path TemporaryPathFor(const std::filesystem::path& finalPath);

    // Writes a whole file at once the same way.
    static bool WriteAtomically(const std::filesystem::path& path, std::string_view bytes,
                                std::string& error);

private:
    std::filesystem::path finalPath_;
    std::filesystem::path temporaryPath_;
    std::ofstream stream_;
    std::string error_;
    bool open_ = false;
};

}  // namespace sim
