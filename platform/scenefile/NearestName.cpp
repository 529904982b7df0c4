/*
 * Picks the known name closest to a mistyped one and phrases it as the end of an error message.
 * Find derives an edit budget from the length of the wanted name, then walks the candidates once
 * and tightens the budget whenever a closer one turns up. Suggestion wraps its answer in text, or
 * gives an empty string that callers can append as it is.
 */
#include "tovra/platform/scenefile/NearestName.h"

#include <algorithm>
#include <cctype>

namespace scenefile {

namespace {

// std::tolower is undefined for negative values, which non-ASCII bytes have where char is signed,
// hence the cast.
char Lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Edits (insert, delete, replace, swap two neighbours) between the two, letter case ignored.
std::size_t Distance(std::string_view a, std::string_view b) {
    const std::size_t rows = a.size() + 1;
    const std::size_t columns = b.size() + 1;
    // at(i, j) holds the distance between the first i letters of a and the first j of b, so the
    // last cell is the answer.
    std::vector<std::size_t> cost(rows * columns);
    auto at = [&](std::size_t i, std::size_t j) -> std::size_t& { return cost[i * columns + j]; };
    for (std::size_t i = 0; i < rows; ++i) {
        at(i, 0) = i;
    }
    for (std::size_t j = 0; j < columns; ++j) {
        at(0, j) = j;
    }
    for (std::size_t i = 1; i < rows; ++i) {
        for (std::size_t j = 1; j < columns; ++j) {
            const std::size_t change = Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1;
            at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + change});
            if (i > 1 && j > 1 && Lower(a[i - 1]) == Lower(b[j - 2]) &&
                Lower(a[i - 2]) == Lower(b[j - 1])) {
                at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
            }
        }
    }
    return at(rows - 1, columns - 1);
}

}  // namespace

std::optional<std::string> NearestName::Find(std::string_view wanted,
                                             const std::vector<std::string>& candidates) {
    // With integer division, 3 letters allow 1 edit, 8 allow 2 and 20 are capped at 3.
    const std::size_t allowed = std::clamp<std::size_t>(wanted.size() / 4, 1, 3);
    std::optional<std::string> best;
    std::size_t bestDistance = allowed + 1;
    for (const std::string& candidate : candidates) {
        // An exact match is no help as a correction, so it is passed over.
        if (candidate == wanted) {
            continue;
        }
        // Far longer or shorter names cannot be near; skip the table for them.
        const std::size_t gap = candidate.size() > wanted.size() ? candidate.size() - wanted.size()
                                                                 : wanted.size() - candidate.size();
        if (gap >= bestDistance) {
            continue;
        }
        const std::size_t distance = Distance(wanted, candidate);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}

std::string NearestName::Suggestion(std::string_view wanted,
                                    const std::vector<std::string>& candidates) {
    std::optional<std::string> nearest = Find(wanted, candidates);
    return nearest ? "; did you mean \"" + *nearest + "\"?" : std::string();
}

}  // namespace scenefile
