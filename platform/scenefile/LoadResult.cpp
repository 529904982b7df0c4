/*
 * Joins the errors in stored order, each ended by a newline; none gives empty text.
 */
#include "tovra/platform/scenefile/LoadResult.h"

namespace scenefile {

std::string LoadResult::ToString() const {
    std::string text;
    for (const LoadError& error : errors) {
        text += error.ToString();
        text += '\n';
    }
    return text;
}

}  // namespace scenefile
