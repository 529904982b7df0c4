/*
 * Views the embedded byte arrays as text without copying them; the length comes from the size
 * constant, so the bytes need no terminating null.
 */
#include "sim/EmbeddedDefault.h"

#include "sim/EmbeddedFiles.h"

namespace sim {

std::string_view EmbeddedDefault::PlaygroundScene() {
    return std::string_view(reinterpret_cast<const char*>(embedded::kEmbedded_playground),
                            embedded::kEmbedded_playground_size);
}

std::string_view EmbeddedDefault::TourRecording() {
    return std::string_view(reinterpret_cast<const char*>(embedded::kEmbedded_tour),
                            embedded::kEmbedded_tour_size);
}

}  // namespace sim
