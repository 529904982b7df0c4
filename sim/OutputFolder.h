#pragma once
// A run's output folder, owned by the run while it writes. Open takes the folder (a second run
// into a folder in use is refused, and the lock goes with the process however it ends) and
// clears what killed runs left there; every file of the run is written into a hidden staging
// folder of its own; Commit puts them all in place together: either every new file stands
// under its name, or every file of the previous run is back as it was. Any number of files,
// under any names the run adds.

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "sim/OutputFile.h"

namespace sim {

class OutputFolder {
public:
    OutputFolder() = default;
    // Gives the folder back; files not committed are removed, and the folder too when Open
    // made it and nothing was committed.
    ~OutputFolder();
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;

    // Makes the folder when missing and takes it for this run. False, with the reason, when it
    // cannot be made or another run is writing into it.
    bool Open(const std::filesystem::path& folder, std::string& error);

    // A new file shown under `name` once committed, not yet opened. Null, with the reason,
    // when something that is not a file stands under that name.
    OutputFile* Add(const std::string& name, std::string& error);

    // Starts putting what `file` (one of this folder's) holds so far on disk, on a thread of
    // its own where there are threads, so that the wait for the disk overlaps the rest of the
    // run; Commit still syncs every file before it renames it, and reports a failure of this
    // one. The file may still be written to.
    void SyncSoon(OutputFile& file);

    // Finishes every file added and puts them in place, replacing the previous run's. False,
    // with the reason, when anything failed; the folder then holds what it held before.
    bool Commit(std::string& error);

    // The final paths, in the order the files were added; set by a successful Commit.
    const std::vector<std::filesystem::path>& Committed() const { return committed_; }

    // Hidden names this folder writes under; what killed runs leave is cleared by the next.
    static bool IsLeftover(const std::string& name);

private:
    // A file's wait for the disk started by SyncSoon.
    struct EarlySync {
        OutputFile* file = nullptr;
        std::thread thread;
        int error = 0;
    };

    void RemoveLeftovers();
    bool WaitForEarlySyncs(std::string& error);
    bool FinishAll(std::string& error);
    bool Replace(std::size_t count, std::string& error);
    void Restore(std::size_t count, std::string& error);

    std::filesystem::path folder_;
    std::filesystem::path staging_;
    int lock_ = -1;
    // Whether Open made the folder.
    bool made_ = false;
    std::vector<std::unique_ptr<OutputFile>> files_;
    std::vector<std::unique_ptr<EarlySync>> earlySyncs_;
    std::vector<std::filesystem::path> committed_;
    // Whether each final name held an entry before the commit, kept in the staging folder's
    // ".previous" folder until the commit is complete.
    std::vector<bool> kept_;
};

}  // namespace sim
