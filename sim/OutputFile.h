#pragma once
// An output file written under a temporary name and renamed into place only when complete, so
// that a run that fails or is killed never leaves a file under the final name that looks
// complete. Alone, it takes a temporary name of its own beside the final one
// (".trace.csv.<unique>.partial"); for a run's outputs, OutputFolder gives it one in the run's
// staging folder and renames it itself. Every write is checked: a full disk is reported as
// such, not found later as a short file. Dropped unfinished, the temporary is removed.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace sim {

class OutputFile {
public:
    // Under a unique temporary name beside finalPath.
    explicit OutputFile(std::filesystem::path finalPath);
    // Under temporaryPath, which the caller keeps unique.
    OutputFile(std::filesystem::path finalPath, std::filesystem::path temporaryPath);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // False, with the reason in Error(), when the temporary cannot be created.
    bool Open();
    void Write(std::string_view bytes) {
        stream_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::ostream& Stream() { return stream_; }

    // Hands what was written so far to the disk without waiting for it, so that Finish has
    // less to wait for; where the system cannot, nothing.
    void StartWritingOut();
    // Waits until what was handed to the disk so far (see StartWritingOut) is on it, the file
    // staying open for more, so that Finish has next to nothing left to wait for. It may run
    // on another thread while this one goes on writing, but not alongside Finish, Commit or
    // Discard. 0, or the errno value of the failure.
    int WaitUntilOnDisk();
    // Writes `bytes` over the file's own from `offset` on, once what was written before is
    // out; a failure is reported by Finish, as any write's.
    void WriteAt(std::uint64_t offset, std::string_view bytes);
    // Empties the file, to be written again from its start.
    void Restart();
    // Puts every byte written on disk and closes the temporary. False, with the reason (such
    // as "no space left on device") in Error(), when any write failed.
    bool Finish();
    // Finishes, then renames the temporary to the final name, replacing an earlier file
    // there. False, with the temporary removed and the reason in Error(), when anything failed.
    bool Commit();
    // Removes the temporary; the final name is left as it was.
    void Discard();

    const std::filesystem::path& FinalPath() const { return finalPath_; }
    const std::filesystem::path& TemporaryPath() const { return temporaryPath_; }
    const std::string& Error() const { return error_; }

    // Writes a whole file at once the same way.
    static bool WriteAtomically(const std::filesystem::path& path, std::string_view bytes,
                                std::string& error);

    // "cannot write trace.csv: no space left on device", from an errno value.
    static std::string SystemError(std::string_view doing, const std::filesystem::path& path,
                                   int error);

private:
    class Buffer;

    bool Fail(std::string error);

    std::filesystem::path finalPath_;
    std::filesystem::path temporaryPath_;
    std::unique_ptr<Buffer> buffer_;
    std::ostream stream_{nullptr};
    std::string error_;
    int descriptor_ = -1;
    // Whether the temporary exists (made by Open and not yet renamed or removed).
    bool created_ = false;
};

}  // namespace sim
