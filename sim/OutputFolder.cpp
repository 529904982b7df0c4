#include "sim/OutputFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <thread>

#include <fmt/format.h>

namespace sim {

namespace {

namespace fs = std::filesystem;

constexpr const char* kStagingPrefix = ".tovra-run-";
constexpr const char* kLeftoverSuffix = ".partial";

bool EndsWith(const std::string& text, std::string_view end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Keeps the previous entry under `name` in `previous` without taking it from its place: a
// second link to the same file, or a copy where the file system has no links.
bool KeepPrevious(const fs::path& entry, const fs::path& kept, std::error_code& error) {
    fs::create_hard_link(entry, kept, error);
    if (!error) {
        return true;
    }
    if (fs::is_symlink(fs::symlink_status(entry))) {
        fs::copy_symlink(entry, kept, error);
    } else {
        fs::copy_file(entry, kept, error);
    }
    return !error;
}

}  // namespace

OutputFolder::~OutputFolder() {
    std::string ignoredError;
    WaitForEarlySyncs(ignoredError);
    files_.clear();
    std::error_code ignored;
    if (!staging_.empty()) {
        fs::remove_all(staging_, ignored);
    }
    // A folder this run made and never filled goes with it.
    if (made_ && committed_.empty()) {
        fs::remove(folder_, ignored);
    }
    if (lock_ >= 0) {
        ::close(lock_);
    }
}

bool OutputFolder::IsLeftover(const std::string& name) {
    return name.rfind(kStagingPrefix, 0) == 0 && EndsWith(name, kLeftoverSuffix);
}

bool OutputFolder::Open(const fs::path& folder, std::string& error) {
    folder_ = folder;
    std::error_code made;
    made_ = fs::create_directories(folder_, made);
    if (made) {
        error =
            fmt::format("cannot make the output folder {}: {}", folder_.string(), made.message());
        return false;
    }
    lock_ = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lock_ < 0) {
        error = OutputFile::SystemError("open the output folder", folder_, errno);
        return false;
    }
    // The lock belongs to the open folder and goes when the process ends, killed or not.
    if (::flock(lock_, LOCK_EX | LOCK_NB) == 0) {
        RemoveLeftovers();
    } else if (errno == EWOULDBLOCK) {
        error = fmt::format(
            "the output folder {} is in use by another run; wait for it to end or choose "
            "another folder",
            folder_.string());
        ::close(lock_);
        lock_ = -1;
        return false;
    }
    // A file system without locks still gives the run its own staging folder and an
    // all-or-nothing commit; only the refusal of a second run, and with it the clearing of
    // what killed runs left (a live run's could not be told from them), is lost there.
    for (unsigned attempt = 0;; ++attempt) {
        const fs::path staging = folder_ / fmt::format("{}{}-{}{}", kStagingPrefix, ::getpid(),
                                                       attempt, kLeftoverSuffix);
        std::error_code failed;
        if (fs::create_directory(staging, failed)) {
            staging_ = staging;
            return true;
        }
        if (failed || attempt >= 100) {
            error = fmt::format("cannot write into the output folder {}: {}", folder_.string(),
                                failed ? failed.message() : "no free temporary name");
            return false;
        }
    }
}

// Only one run holds the folder at a time, so any staging folder found now was left by a run
// that was killed.
void OutputFolder::RemoveLeftovers() {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder_, error)) {
        if (IsLeftover(entry.path().filename().string())) {
            std::error_code ignored;
            fs::remove_all(entry.path(), ignored);
        }
    }
}

OutputFile* OutputFolder::Add(const std::string& name, std::string& error) {
    const fs::path target = folder_ / name;
    if (name.empty() || name.find('/') != std::string::npos || staging_.empty()) {
        error = fmt::format("cannot write {}: not a file name of an open output folder",
                            target.string());
        return nullptr;
    }
    for (const auto& file : files_) {
        if (file->FinalPath() == target) {
            error = fmt::format("cannot write {} twice in one run", target.string());
            return nullptr;
        }
    }
    std::error_code ignored;
    if (fs::is_directory(fs::symlink_status(target, ignored))) {
        error = fmt::format("cannot write {}: a folder stands in its place", target.string());
        return nullptr;
    }
    // The temporary name of earlier versions, left by a killed run.
    fs::remove(folder_ / ("." + name + kLeftoverSuffix), ignored);
    files_.push_back(std::make_unique<OutputFile>(target, staging_ / name));
    return files_.back().get();
}

void OutputFolder::SyncSoon(OutputFile& file) {
    file.StartWritingOut();
#if !defined(__EMSCRIPTEN__)
    auto sync = std::make_unique<EarlySync>();
    sync->file = &file;
    try {
        sync->thread =
            std::thread([early = sync.get()] { early->error = early->file->WaitUntilOnDisk(); });
    } catch (const std::system_error&) {
        return;  // no thread to be had: the commit waits for this file with the others
    }
    earlySyncs_.push_back(std::move(sync));
#endif
}

bool OutputFolder::WaitForEarlySyncs(std::string& error) {
    bool synced = true;
    for (const auto& sync : earlySyncs_) {
        sync->thread.join();
        if (sync->error != 0 && synced) {
            error = OutputFile::SystemError("write", sync->file->FinalPath(), sync->error);
            synced = false;
        }
    }
    earlySyncs_.clear();
    return synced;
}

// Every file on disk: the waits for the disk overlap, one thread a file, where there are threads.
bool OutputFolder::FinishAll(std::string& error) {
    std::vector<char> finished(files_.size(), 0);
#if defined(__EMSCRIPTEN__)
    for (std::size_t i = 0; i < files_.size(); ++i) {
        finished[i] = files_[i]->Finish();
    }
#else
    std::vector<std::thread> finishers;
    finishers.reserve(files_.size());
    for (std::size_t i = 0; i < files_.size(); ++i) {
        try {
            finishers.emplace_back([this, &finished, i] { finished[i] = files_[i]->Finish(); });
        } catch (const std::system_error&) {
            // No thread to be had: this one waits for the file itself.
            finished[i] = files_[i]->Finish();
        }
    }
    for (std::thread& finisher : finishers) {
        finisher.join();
    }
#endif
    for (std::size_t i = 0; i < files_.size(); ++i) {
        if (!finished[i]) {
            error = files_[i]->Error();
            return false;
        }
    }
    return true;
}

bool OutputFolder::Commit(std::string& error) {
    if (!WaitForEarlySyncs(error) || !FinishAll(error)) {
        return false;
    }
    std::error_code made;
    fs::create_directory(staging_ / ".previous", made);
    if (made) {
        error = fmt::format("cannot write into the output folder {}: {}", folder_.string(),
                            made.message());
        return false;
    }
    if (!Replace(files_.size(), error)) {
        return false;
    }
    for (const auto& file : files_) {
        committed_.push_back(file->FinalPath());
    }
    // The renames themselves on disk, as the files' contents already are.
    ::fsync(lock_);
    std::error_code ignored;
    fs::remove_all(staging_, ignored);
    staging_.clear();
    return true;
}

// Each new file replaces the old one in a single rename, so the folder never lacks a file;
// the old one stays reachable in the staging folder until every rename has succeeded.
bool OutputFolder::Replace(std::size_t count, std::string& error) {
    kept_.assign(count, false);
    for (std::size_t i = 0; i < count; ++i) {
        const OutputFile& file = *files_[i];
        const fs::path kept = staging_ / ".previous" / file.FinalPath().filename();
        std::error_code failed;
        const fs::file_status status = fs::symlink_status(file.FinalPath(), failed);
        if (fs::exists(status) && !fs::is_directory(status)) {
            if (!KeepPrevious(file.FinalPath(), kept, failed)) {
                error = fmt::format("cannot keep the previous {} while replacing it: {}",
                                    file.FinalPath().string(), failed.message());
                Restore(i, error);
                return false;
            }
            kept_[i] = true;
        }
        if (::rename(file.TemporaryPath().c_str(), file.FinalPath().c_str()) != 0) {
            error = OutputFile::SystemError("write", file.FinalPath(), errno);
            Restore(i, error);
            return false;
        }
    }
    return true;
}

// Takes back the first `count` replacements: the previous files return to their names, and
// names that had none lose the new file.
void OutputFolder::Restore(std::size_t count, std::string& error) {
    bool complete = true;
    for (std::size_t i = 0; i < count; ++i) {
        const fs::path& target = files_[i]->FinalPath();
        std::error_code failed;
        if (kept_[i]) {
            fs::rename(staging_ / ".previous" / target.filename(), target, failed);
        } else {
            fs::remove(target, failed);
        }
        complete = complete && !failed;
    }
    if (complete) {
        error += "; the previous outputs were left as they were";
        return;
    }
    // Out of the way of the next run's clearing, which would take them for a killed run's.
    const fs::path kept = folder_ / fmt::format(".tovra-run-{}.previous", ::getpid());
    std::error_code failed;
    fs::rename(staging_ / ".previous", kept, failed);
    error += fmt::format("; some previous outputs could not be put back and are kept in {}",
                         (failed ? staging_ / ".previous" : kept).string());
    if (failed) {
        staging_.clear();  // not removed either
    }
}

}  // namespace sim
