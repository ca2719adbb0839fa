#pragma once
// The player's saved data as typed key/value pairs: 32-bit ints and texts, one type per key.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

class KvStore {
public:
    virtual ~KvStore() = default;

    // The stored value, or `def` when the key is absent, holds the other type or a value out of its range
    // (the stored value is kept as it is).
    virtual int32_t GetInt(std::string_view key, int32_t def = 0) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view def = {}) const = 0;
    virtual bool HasKey(std::string_view key) const = 0;

    // Each write is durable when it returns; a write replaces the key's value and its type.
    virtual void SetInt(std::string_view key, int32_t value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;

    // Writes are already durable; kept so callers that used to flush still read naturally.
    virtual void Save() {}

    // Runs `body` so that all its writes land together or not at all. A nested call joins the outer one; an
    // exception or a failed write anywhere inside rolls the whole outer batch back (the exception is passed
    // on). Returns true when the batch was committed.
    virtual bool Transaction(const std::function<void()>& body) = 0;
};

} // namespace platform
