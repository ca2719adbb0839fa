/*
 * Notes each write's key and whether a transaction is open before forwarding it, so a write that
 * fails or is rolled back still counts.
 */
#include "platform/storage/CountingKvStore.h"

namespace platform {

CountingKvStore::CountingKvStore(std::shared_ptr<KvStore> inner) : m_inner(std::move(inner)) {}

void CountingKvStore::SetInt(std::string_view key, int32_t value) {
    m_writtenKeys.emplace_back(key);
    m_outsideWrites += m_depth == 0;
    m_inner->SetInt(key, value);
}

void CountingKvStore::SetString(std::string_view key, std::string_view value) {
    m_writtenKeys.emplace_back(key);
    m_outsideWrites += m_depth == 0;
    m_inner->SetString(key, value);
}

void CountingKvStore::DeleteKey(std::string_view key) {
    m_writtenKeys.emplace_back(key);
    m_outsideWrites += m_depth == 0;
    m_inner->DeleteKey(key);
}

bool CountingKvStore::Transaction(const std::function<void()>& body) {
    if (m_depth == 0)
        ++m_transactions;
    ++m_depth;
    // The destructor lowers the depth even when `body` throws; otherwise later writes would
    // wrongly count as inside a transaction.
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{m_depth};
    return m_inner->Transaction(body);
}

// m_depth is left alone, so a reset inside a running body keeps later writes there counted as
// inside.
void CountingKvStore::ResetCounts() {
    m_writtenKeys.clear();
    m_transactions = 0;
    m_outsideWrites = 0;
}

} // namespace platform
