#pragma once
// A test spy: passes every call to another store and records the writes it sees.
#include "platform/storage/KvStore.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

class CountingKvStore final : public KvStore {
public:
    explicit CountingKvStore(std::shared_ptr<KvStore> inner);

    int32_t GetInt(std::string_view key, int32_t def = 0) const override { return m_inner->GetInt(key, def); }
    std::string GetString(std::string_view key, std::string_view def = {}) const override {
        return m_inner->GetString(key, def);
    }
    bool HasKey(std::string_view key) const override { return m_inner->HasKey(key); }
    void SetInt(std::string_view key, int32_t value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    bool Transaction(const std::function<void()>& body) override;

    // Sets and deletes so far.
    int Writes() const { return int(m_writtenKeys.size()); }
    // The key of every write, in order.
    const std::vector<std::string>& WrittenKeys() const { return m_writtenKeys; }
    // Outermost Transaction calls so far.
    int Transactions() const { return m_transactions; }
    // Writes made outside any transaction.
    int OutsideWrites() const { return m_outsideWrites; }
    void ResetCounts();

private:
    std::shared_ptr<KvStore> m_inner;
    std::vector<std::string> m_writtenKeys;
    int m_transactions = 0;
    int m_outsideWrites = 0;
    int m_depth = 0;
};

} // namespace platform
