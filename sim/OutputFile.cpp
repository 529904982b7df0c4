/*
 * Gathers output in memory, writes it to a temporary file and renames that file to its final name.
 * Bytes pass from the stream into Buffer, which holds up to 65,536 of them and remembers the first
 * errno. Write, WriteAt and Restart return no result, so failures surface in Finish, which Commit
 * calls before renaming. Open has to come first. descriptor_ tells whether the file is open,
 * created_ whether a temporary may remain for Discard to remove.
 */
#include "sim/OutputFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <streambuf>
#include <system_error>

#include <fmt/format.h>

namespace sim {

// A stream buffer over the file descriptor that keeps the first error of a write, so that the
// reason reaches the user; std::ofstream only says that something failed.
class OutputFile::Buffer : public std::streambuf {
public:
    explicit Buffer(int descriptor) : descriptor_(descriptor) {
        setp(storage_, storage_ + sizeof storage_);
    }

    // The errno of the first failed write; 0 while all went well.
    int Error() const { return error_; }

    // The storage is reset even after a failure: the unwritten bytes are dropped, and error_ stays
    // set, so later writes fail too.
    bool Flush() {
        const bool written = WriteOut(pbase(), static_cast<std::size_t>(pptr() - pbase()));
        setp(storage_, storage_ + sizeof storage_);
        return written;
    }

protected:
    // The stream calls this when the storage is full. An eof argument asks only for the flush, and
    // not_eof keeps the result from reading as a failure.
    int_type overflow(int_type character) override {
        if (!Flush()) {
            return traits_type::eof();
        }
        if (!traits_type::eq_int_type(character, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(character);
            pbump(1);
        }
        return traits_type::not_eof(character);
    }

    // With 65,000 bytes held, a write of 1,000 does not fit the 536 left, so the 65,000 go out
    // first and the 1,000 follow uncopied, in order. Returning 0 makes the stream set badbit.
    std::streamsize xsputn(const char* bytes, std::streamsize count) override {
        if (count <= epptr() - pptr()) {
            traits_type::copy(pptr(), bytes, static_cast<std::size_t>(count));
            pbump(static_cast<int>(count));
            return count;
        }
        // Larger than what is left: written straight through after what is held.
        if (!Flush() || !WriteOut(bytes, static_cast<std::size_t>(count))) {
            return 0;
        }
        return count;
    }

    int sync() override { return Flush() ? 0 : -1; }

public:
    // Held bytes go out first; otherwise they would be written after the patch and could cover it.
    // pwrite leaves the file position alone, so ordinary writes carry on where they stopped.
    bool WriteOutAt(std::uint64_t offset, const char* bytes, std::size_t count) {
        if (!Flush()) {
            return false;
        }
        while (error_ == 0 && count > 0) {
            const ssize_t written = ::pwrite(descriptor_, bytes, count, static_cast<off_t>(offset));
            if (written < 0) {
                if (errno != EINTR) {
                    error_ = errno;
                }
                continue;
            }
            bytes += written;
            offset += static_cast<std::uint64_t>(written);
            count -= static_cast<std::size_t>(written);
        }
        return error_ == 0;
    }

    bool Empty() {
        if (!Flush()) {
            return false;
        }
        // Truncating does not move the file position; without the seek the next write would land
        // at the old offset, after a gap of zeros.
        if (::ftruncate(descriptor_, 0) != 0 || ::lseek(descriptor_, 0, SEEK_SET) != 0) {
            error_ = errno;
        }
        return error_ == 0;
    }

private:
    // write may take fewer bytes than asked: if 4,096 of 10,000 are taken, the loop goes on with
    // 5,904. An interrupted call is retried; another errno is kept and ends the loop.
    bool WriteOut(const char* bytes, std::size_t count) {
        while (error_ == 0 && count > 0) {
            const ssize_t written = ::write(descriptor_, bytes, count);
            if (written < 0) {
                if (errno != EINTR) {
                    error_ = errno;
                }
                continue;
            }
            bytes += written;
            count -= static_cast<std::size_t>(written);
        }
        return error_ == 0;
    }

    int descriptor_;
    int error_ = 0;
    char storage_[1 << 16];
};

namespace {

// The process id keeps processes apart, the counter files within one: out/trace.csv in process
// 4321 first gets out/.trace.csv.4321-0.partial. Being in the same folder, it can be renamed
// without crossing file systems.
std::filesystem::path UniqueTemporaryBeside(const std::filesystem::path& finalPath) {
    static std::atomic<unsigned> counter{0};
    return finalPath.parent_path() /
           fmt::format(".{}.{}-{}.partial", finalPath.filename().string(), ::getpid(), counter++);
}

}  // namespace

OutputFile::OutputFile(std::filesystem::path finalPath) : finalPath_(std::move(finalPath)) {}

OutputFile::OutputFile(std::filesystem::path finalPath, std::filesystem::path temporaryPath)
    : finalPath_(std::move(finalPath)), temporaryPath_(std::move(temporaryPath)) {}

OutputFile::~OutputFile() {
    Discard();
}

std::string OutputFile::SystemError(std::string_view doing, const std::filesystem::path& path,
                                    int error) {
    std::string reason = std::error_code(error, std::system_category()).message();
    if (!reason.empty()) {
        reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
    }
    return fmt::format("cannot {} {}: {}", doing, path.string(), reason);
}

bool OutputFile::Fail(std::string error) {
    error_ = std::move(error);
    Discard();
    return false;
}

bool OutputFile::Open() {
    if (created_) {
        return true;
    }
    const bool pickName = temporaryPath_.empty();
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (pickName) {
            temporaryPath_ = UniqueTemporaryBeside(finalPath_);
        }
        // A name picked here must be new: O_EXCL refuses an existing file, and the loop moves to
        // the next counter value, for at most 100 attempts. A name from the caller gets one
        // attempt, and an existing file there is emptied.
        const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (pickName ? O_EXCL : O_TRUNC);
        descriptor_ = ::open(temporaryPath_.c_str(), flags, 0666);
        if (descriptor_ >= 0) {
            created_ = true;
            buffer_ = std::make_unique<Buffer>(descriptor_);
            stream_.rdbuf(buffer_.get());
            stream_.clear();
            return true;
        }
        if (!pickName || errno != EEXIST) {
            break;
        }
    }
    error_ = SystemError("write", finalPath_, errno);
    return false;
}

void OutputFile::StartWritingOut() {
    if (descriptor_ < 0) {
        return;
    }
    stream_.flush();
    buffer_->Flush();
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    ::sync_file_range(descriptor_, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
}

// Reads only descriptor_ and returns the errno instead of storing it, so it changes no member that
// a thread still writing uses.
int OutputFile::WaitUntilOnDisk() {
    if (descriptor_ < 0 || ::fsync(descriptor_) == 0 || errno == EINVAL || errno == EROFS ||
        errno == ENOTSUP) {
        return 0;
    }
    return errno;
}

void OutputFile::WriteAt(std::uint64_t offset, std::string_view bytes) {
    if (descriptor_ >= 0) {
        stream_.flush();
        buffer_->WriteOutAt(offset, bytes.data(), bytes.size());
    }
}

void OutputFile::Restart() {
    if (descriptor_ >= 0) {
        stream_.flush();
        buffer_->Empty();
    }
}

bool OutputFile::Finish() {
    if (!created_) {
        error_ = fmt::format("{} was never opened", finalPath_.string());
        return false;
    }
    if (descriptor_ < 0) {
        return true;
    }
    stream_.flush();
    buffer_->Flush();
    if (buffer_->Error() != 0) {
        return Fail(SystemError("write", finalPath_, buffer_->Error()));
    }
    // On disk before it is renamed into place, so that a crash cannot leave an empty file
    // under the final name. Devices and some file systems cannot sync; that is no failure.
    if (::fsync(descriptor_) != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP) {
        return Fail(SystemError("write", finalPath_, errno));
    }
    const int closed = ::close(descriptor_);
    // Cleared before the result is checked, so that the Discard inside Fail does not close the
    // same descriptor number twice.
    descriptor_ = -1;
    if (closed != 0 && errno != EINTR) {
        return Fail(SystemError("write", finalPath_, errno));
    }
    return true;
}

bool OutputFile::Commit() {
    if (!Finish()) {
        return false;
    }
    std::error_code error;
    std::filesystem::rename(temporaryPath_, finalPath_, error);
    if (error) {
        return Fail(fmt::format("cannot rename {} to {}: {}", temporaryPath_.string(),
                                finalPath_.string(), error.message()));
    }
    created_ = false;
    return true;
}

void OutputFile::Discard() {
    if (descriptor_ >= 0) {
        stream_.rdbuf(nullptr);
        ::close(descriptor_);
        descriptor_ = -1;
    }
    // created_ is still true when OutputFolder has renamed the file itself; the removal then finds
    // nothing under the temporary name, which does no harm.
    if (created_) {
        std::error_code ignored;
        std::filesystem::remove(temporaryPath_, ignored);
        created_ = false;
    }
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
