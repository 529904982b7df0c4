/*
 * Visits Bullet's overlapping pairs in ascending order of proxy id when the dispatch info asks for
 * it, and otherwise leaves the walk to the base class. Ids and array positions are copied and
 * sorted, the callback runs over the pairs in that order, and the pairs it rejects are removed
 * last. Both buffers are members, so a callback must not start another ordered walk on the same
 * cache.
 */
#include "tovra/platform/physics/DeterministicPairCache.h"

#include <algorithm>

namespace physics::detail {

namespace {
constexpr std::size_t kReservedPairs = 8192;
}

DeterministicPairCache::DeterministicPairCache() {
    order_.reserve(kReservedPairs);
    removals_.reserve(64);
}

void DeterministicPairCache::processAllOverlappingPairs(btOverlapCallback* callback,
                                                        btDispatcher* dispatcher,
                                                        const btDispatcherInfo& dispatchInfo) {
    if (!dispatchInfo.m_deterministicOverlappingPairs) {
        btHashedOverlappingPairCache::processAllOverlappingPairs(callback, dispatcher);
        return;
    }
    btBroadphasePairArray& pairs = getOverlappingPairArray();
    order_.clear();
    for (int i = 0; i < pairs.size(); ++i) {
        const btBroadphasePair& pair = pairs[i];
        order_.push_back(Entry{pair.m_pProxy0 != nullptr ? pair.m_pProxy0->m_uniqueId : -1,
                               pair.m_pProxy1 != nullptr ? pair.m_pProxy1->m_uniqueId : -1, i});
    }
    // Pairs (2,7), (1,9) and (2,3) are visited as (1,9), (2,3), (2,7).
    std::sort(order_.begin(), order_.end(), [](const Entry& a, const Entry& b) {
        return a.first != b.first ? a.first < b.first : a.second < b.second;
    });
    // Removing a pair moves others in the array, so removals wait until every pair was seen.
    removals_.clear();
    for (const Entry& entry : order_) {
        btBroadphasePair& pair = pairs[entry.index];
        if (callback->processOverlap(pair)) {
            removals_.emplace_back(pair.m_pProxy0, pair.m_pProxy1);
        }
    }
    for (const auto& [first, second] : removals_) {
        // Looked up by proxies, since each removal can change the array positions noted above.
        removeOverlappingPair(first, second, dispatcher);
    }
}

}  // namespace physics::detail
