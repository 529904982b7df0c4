/*
 * Turns glTF bytes into a tinygltf model, running its own checks before the library parses
 * anything. A file is measured, loaded and tied to its own folder; bytes from memory get no
 * folder, and both routes then meet in one parsing step. That step tests size, container layout
 * and nesting depth, then calls tinygltf with file callbacks that share one access record. The
 * record holds the folder that may be read and the first path refused, so that a failed load can
 * be explained by the file that caused it.
 */
#include "tovra/platform/animation/GltfFileReader.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <tiny_gltf.h>

namespace animation {

namespace {

namespace fs = std::filesystem;

// Compared with the result of ReadU32, where the first byte in the file is the lowest: 0x67, the
// letter g, comes first.
constexpr std::uint32_t kGlbMagic = 0x46546C67;  // "glTF"
constexpr std::uint32_t kJsonChunk = 0x4E4F534A;
constexpr std::uint32_t kBinChunk = 0x004E4942;

// Extensions that store geometry in a form this reader cannot decode.
constexpr std::string_view kUndecodableExtensions[] = {
    "KHR_draco_mesh_compression", "EXT_meshopt_compression", "KHR_mesh_quantization"};

// What the file-system callbacks may touch: files inside one folder, nothing when it is empty.
struct FileAccess {
    // Must be in canonical form, because Inside compares it part by part with a canonical path.
    fs::path folder;
    // The first path refused, for the message, and whether it lay outside the folder.
    std::string refused;
    bool outside = false;

    // Keeps the first refusal only, so later lookups do not replace the path that the message will
    // name.
    void Refuse(const std::string& path, bool isOutside) {
        if (!refused.empty()) {
            return;
        }
        // Shown as the file wrote it, without the folder it was looked for in.
        const std::string prefix = folder.string() + "/";
        // With the folder /models, "/models/a.bin" is shown as "a.bin"; a path that does not start
        // with the folder is shown whole.
        refused = !folder.empty() && path.rfind(prefix, 0) == 0 ? path.substr(prefix.size()) : path;
        outside = isOutside;
    }
};

// Resolves the path before judging it, so that ".." parts and symbolic links count by where they
// lead. On success `resolved` is the path to open, not the one the file wrote.
bool Inside(const FileAccess& access, const std::string& path, fs::path& resolved) {
    if (access.folder.empty()) {
        return false;
    }
    std::error_code error;
    resolved = fs::weakly_canonical(fs::path(path), error);
    if (error) {
        return false;
    }
    // For the folder /m, "/m/../x.bin" resolves to /x.bin, whose relative form "../x.bin" starts
    // with ".." and is refused. The whole first component is compared, so a file called "..x.bin"
    // inside the folder passes. An empty result means that no relative path exists, as between two
    // drives.
    const fs::path relative = resolved.lexically_relative(access.folder);
    return !relative.empty() && !relative.is_absolute() && *relative.begin() != "..";
}

// Records why a path was turned down, which tinygltf's own error text does not carry. A missing
// file and a directory are both noted as lying inside the folder but not there.
bool FileExists(const std::string& path, void* user) {
    auto& access = *static_cast<FileAccess*>(user);
    fs::path resolved;
    std::error_code error;
    if (!Inside(access, path, resolved)) {
        access.Refuse(path, true);
        return false;
    }
    if (!fs::is_regular_file(resolved, error)) {
        access.Refuse(path, false);
        return false;
    }
    return true;
}

// Paths in the file are taken as written: no home folders or variables are expanded.
std::string ExpandFilePath(const std::string& path, void*) {
    return path;
}

// Reads a whole file, or gives a reason phrased to follow the file's name, such as "does not
// exist". The callback for buffers uses it too, so the size limit holds for each buffer file as
// well as for the model.
bool ReadRegularFile(const fs::path& path, std::vector<unsigned char>& bytes, std::string& why) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) {
        why = fs::exists(path, error) ? "is not a regular file" : "does not exist";
        return false;
    }
    const std::uintmax_t size = fs::file_size(path, error);
    if (error) {
        why = "cannot be read: " + error.message();
        return false;
    }
    // Tested before the resize below, so an oversized file costs no memory.
    if (size > GltfFileReader::kMaxFileBytes) {
        why = fmt::format("is {} bytes long; avatar files are read up to {} bytes", size,
                          GltfFileReader::kMaxFileBytes);
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    bytes.resize(static_cast<std::size_t>(size));
    // Asks for exactly the measured size, so a file that shrank in the meantime fails here. An
    // empty file succeeds with no bytes.
    if (!file || !file.read(reinterpret_cast<char*>(bytes.data()),
                            static_cast<std::streamsize>(bytes.size()))) {
        why = "cannot be read";
        return false;
    }
    return true;
}

// Checks the folder again instead of relying on an earlier FileExists call, and opens the resolved
// path. A failure inside ReadRegularFile leaves no refusal in the record, so Parse then reports
// tinygltf's message.
bool ReadWholeFile(std::vector<unsigned char>* out, std::string* err, const std::string& path,
                   void* user) {
    auto& access = *static_cast<FileAccess*>(user);
    fs::path resolved;
    if (!Inside(access, path, resolved)) {
        access.Refuse(path, true);
        *err = "outside the model's folder";
        return false;
    }
    return ReadRegularFile(resolved, *out, *err);
}

bool WriteWholeFile(std::string* err, const std::string&, const std::vector<unsigned char>&,
                    void*) {
    *err = "the avatar reader writes no files";
    return false;
}

// Images are neither decoded nor kept: nothing of the importer draws them.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int,
               const unsigned char*, int, void*) {
    // Reports success without filling in the image, so a model with textures still loads.
    return true;
}

// Joins four bytes, lowest first, whatever the machine's byte order or the alignment; 02 00 00 00
// gives 2. The caller must make sure that four bytes are there.
std::uint32_t ReadU32(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// The JSON chunk of a binary container, after checking the container's header and chunks.
bool GlbJson(std::span<const unsigned char> bytes, std::string_view& json, std::string& why) {
    // 12 bytes of file header and 8 of the first chunk's header; the fixed offsets read below rely
    // on this.
    if (bytes.size() < 20) {
        why = fmt::format("is a binary glTF of {} bytes, shorter than its 20-byte header",
                          bytes.size());
        return false;
    }
    const std::uint32_t version = ReadU32(bytes.data() + 4);
    const std::uint32_t length = ReadU32(bytes.data() + 8);
    if (version != 2) {
        why = fmt::format("is a binary glTF of version {}; version 2 is read", version);
        return false;
    }
    // The sizes must agree exactly, so bytes trailing after the container are refused as well as a
    // cut file.
    if (length != bytes.size()) {
        why = fmt::format("says it is {} bytes long but has {}", length, bytes.size());
        return false;
    }
    std::size_t at = 12;
    bool first = true;
    while (at < bytes.size()) {
        if (bytes.size() - at < 8) {
            why = fmt::format("has a chunk header cut short at byte {}", at);
            return false;
        }
        const std::uint32_t chunkLength = ReadU32(bytes.data() + at);
        const std::uint32_t chunkType = ReadU32(bytes.data() + at + 4);
        // Subtracts from the size instead of adding to the offset, so a huge length cannot wrap
        // around. In a 100-byte file the chunk at byte 12 may hold at most 100 - 12 - 8 = 80
        // bytes.
        if (chunkLength > bytes.size() - at - 8) {
            why = fmt::format("has a chunk at byte {} of {} bytes that runs past the end", at,
                              chunkLength);
            return false;
        }
        if (first && chunkType != kJsonChunk) {
            why = "does not start with its JSON chunk";
            return false;
        }
        // The view points into the caller's bytes and lasts only as long as they do. Later chunks
        // are only walked over to check their lengths.
        if (first) {
            json =
                std::string_view(reinterpret_cast<const char*>(bytes.data() + at + 8), chunkLength);
        } else if (chunkType != kBinChunk && chunkType != kJsonChunk) {
            // Unknown chunks are to be skipped.
        }
        first = false;
        // Moves on by at least 8 bytes, so even a chunk of length 0 cannot stall the loop.
        at += 8 + static_cast<std::size_t>(chunkLength);
    }
    if (first) {
        why = "has no JSON chunk";
        return false;
    }
    return true;
}

// Nesting deeper than the limit is refused before any recursive reader sees it.
bool CheckDepth(std::string_view json, std::string& why) {
    int depth = 0;
    int line = 1;
    bool inString = false;
    bool escaped = false;
    for (char c : json) {
        if (c == '\n') {
            ++line;
        }
        // Brackets inside strings do not nest. The escape flag covers one character, so in "a\"["
        // the middle quote does not end the string and the bracket is not counted.
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // The 64th open level passes and the 65th is refused.
            if (++depth > GltfFileReader::kMaxJsonDepth) {
                why = fmt::format("nests its JSON more than {} levels deep (line {})",
                                  GltfFileReader::kMaxJsonDepth, line);
                return false;
            }
        } else if (c == '}' || c == ']') {
            // Which bracket closes which is not checked here; malformed JSON is left for tinygltf
            // to report.
            --depth;
        }
    }
    return true;
}

// tinygltf's message without nlohmann's "[json.exception.parse_error.101] " tag and with
// its lines joined.
std::string CleanMessage(std::string text) {
    if (text.rfind("[json.exception.", 0) == 0) {
        if (std::size_t end = text.find("] "); end != std::string::npos) {
            text.erase(0, end + 2);
        }
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    // Runs after the trailing newlines are gone, so "a\nb\n" becomes "a;b" with no semicolon at
    // the end.
    std::replace(text.begin(), text.end(), '\n', ';');
    return text;
}

// The common path of ReadFile and ReadBytes. `access` decides which other files may be opened and
// must outlive the loader, which keeps a pointer to it.
bool Parse(std::span<const unsigned char> bytes, const std::string& name, FileAccess& access,
           tinygltf::Model& model, scenefile::LoadError& error) {
    error = scenefile::LoadError{name, "", ""};
    // This limit also keeps the sizes cast to unsigned int below within range.
    if (bytes.size() > GltfFileReader::kMaxFileBytes) {
        error.message = fmt::format("is {} bytes long; avatar files are read up to {} bytes",
                                    bytes.size(), GltfFileReader::kMaxFileBytes);
        return false;
    }
    // The content decides the format, not the file's extension; fewer than four bytes are taken as
    // text.
    const bool binary = bytes.size() >= 4 && ReadU32(bytes.data()) == kGlbMagic;
    std::string_view json(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::string why;
    if (binary && !GlbJson(bytes, json, why)) {
        error.message = why;
        return false;
    }
    if (!CheckDepth(json, why)) {
        error.message = why;
        return false;
    }

    tinygltf::TinyGLTF loader;
    loader.SetFsCallbacks({&FileExists, &ExpandFilePath, &ReadWholeFile, &WriteWholeFile, &access});
    loader.SetImageLoader(&SkipImage, nullptr);
    std::string errors;
    std::string warnings;
    bool loaded = false;
    const std::string folder = access.folder.string();
    // Exceptions thrown during parsing become an ordinary failure with their text as the message.
    try {
        loaded = binary
                     ? loader.LoadBinaryFromMemory(&model, &errors, &warnings, bytes.data(),
                                                   static_cast<unsigned int>(bytes.size()), folder)
                     : loader.LoadASCIIFromString(&model, &errors, &warnings, json.data(),
                                                  static_cast<unsigned int>(json.size()), folder);
    } catch (const std::exception& exception) {
        errors = exception.what();
        loaded = false;
    }
    if (!loaded) {
        // Relies on the wording of tinygltf's messages. Both the wording and a recorded refusal
        // are needed before a buffer file is blamed; otherwise the general message is used.
        const bool fileProblem = errors.find("File not found") != std::string::npos ||
                                 errors.find("File read error") != std::string::npos;
        if (fileProblem && !access.refused.empty()) {
            error.pointer = "/buffers";
            error.message =
                access.folder.empty()
                    ? fmt::format(
                          "a buffer names the file '{}', but a model read from memory "
                          "refers to no other file",
                          access.refused)
                : access.outside
                    ? fmt::format(
                          "a buffer names the file '{}', which lies outside the model's "
                          "folder (only files beside the model are read)",
                          access.refused)
                    : fmt::format("a buffer names the file '{}', which is not there",
                                  access.refused);
        } else {
            error.message = "is not a glTF file that can be read: " + CleanMessage(errors);
        }
        return false;
    }
    // Looks at required extensions only; one that the model merely lists as used does not stop the
    // load.
    for (std::size_t i = 0; i < model.extensionsRequired.size(); ++i) {
        const std::string& extension = model.extensionsRequired[i];
        if (std::find(std::begin(kUndecodableExtensions), std::end(kUndecodableExtensions),
                      extension) != std::end(kUndecodableExtensions)) {
            error.pointer = fmt::format("/extensionsRequired/{}", i);
            error.message = fmt::format(
                "the model needs the extension {}, whose compressed geometry this importer does "
                "not decode",
                extension);
            return false;
        }
    }
    return true;
}

}  // namespace

bool GltfFileReader::ReadFile(const std::string& path, tinygltf::Model& model,
                              scenefile::LoadError& error) {
    error = scenefile::LoadError{path, "", ""};
    std::vector<unsigned char> bytes;
    std::string why;
    if (!ReadRegularFile(fs::path(path), bytes, why)) {
        error.message = why;
        return false;
    }
    FileAccess access;
    std::error_code failure;
    // Made absolute first, because a bare "a.glb" has an empty parent, and an empty folder would
    // refuse every buffer file beside the model.
    access.folder =
        fs::weakly_canonical(fs::absolute(fs::path(path), failure).parent_path(), failure);
    if (failure) {
        error.message = "cannot be read: " + failure.message();
        return false;
    }
    return Parse(bytes, path, access, model, error);
}

bool GltfFileReader::ReadBytes(std::span<const unsigned char> bytes, const std::string& name,
                               tinygltf::Model& model, scenefile::LoadError& error) {
    // The folder stays empty, so any buffer that names a file is refused, while data held within
    // the bytes themselves can still load.
    FileAccess access;
    return Parse(bytes, name, access, model, error);
}

}  // namespace animation
