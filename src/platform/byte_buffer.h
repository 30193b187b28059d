// Little-endian field access over a block held in memory. Reads past the end
// never touch memory outside the block: they set the failed flag and yield zero,
// so a parser can take its fields in order and check once at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    uint8_t U8() { return static_cast<uint8_t>(Take(1)); }
    uint16_t U16() { return static_cast<uint16_t>(Take(2)); }
    int16_t I16() { return static_cast<int16_t>(U16()); }
    uint32_t U32() { return static_cast<uint32_t>(Take(4)); }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    uint64_t U64() { return Take(8); }
    double F64() {
        uint64_t bits = U64();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    // Copies n bytes; on a short block fills with zero and fails.
    void Bytes(void* out, size_t n) {
        if (!Has(n)) {
            std::memset(out, 0, n);
            Fail();
            return;
        }
        std::memcpy(out, data_ + pos_, n);
        pos_ += n;
    }
    // A u32 count followed by that many bytes; fails (and yields "") when the
    // count runs past the block.
    std::string Text() {
        uint32_t n = U32();
        if (!Has(n)) {
            Fail();
            return {};
        }
        std::string s(reinterpret_cast<const char*>(data_ + pos_), n);
        pos_ += n;
        return s;
    }

    bool Has(size_t n) const { return !failed_ && n <= size_ - pos_; }
    bool failed() const { return failed_; }
    size_t position() const { return pos_; }
    size_t remaining() const { return size_ - pos_; }
    void Fail() {
        failed_ = true;
        pos_ = size_;
    }

private:
    uint64_t Take(size_t n) {
        if (!Has(n)) {
            Fail();
            return 0;
        }
        uint64_t v = 0;
        for (size_t i = 0; i < n; ++i)
            v |= static_cast<uint64_t>(data_[pos_ + i]) << (8 * i);
        pos_ += n;
        return v;
    }

    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    bool failed_ = false;
};

// Writes into a caller's fixed buffer; writing past its end fails instead of overrunning.
class ByteWriter {
public:
    ByteWriter(uint8_t* data, size_t size) : data_(data), size_(size) {}

    void PutU8(uint8_t v) { Put(v, 1); }
    void PutU16(uint16_t v) { Put(v, 2); }
    void PutI16(int16_t v) { Put(static_cast<uint16_t>(v), 2); }
    void PutU32(uint32_t v) { Put(v, 4); }
    void PutI32(int32_t v) { Put(static_cast<uint32_t>(v), 4); }
    void PutF64(double d) {
        uint64_t bits;
        std::memcpy(&bits, &d, sizeof d);
        Put(bits, 8);
    }
    void PutBytes(const void* p, size_t n) {
        if (failed_ || n > size_ - pos_) {
            failed_ = true;
            return;
        }
        if (n)
            std::memcpy(data_ + pos_, p, n);
        pos_ += n;
    }
    void PutText(const std::string& s) {
        PutU32(static_cast<uint32_t>(s.size()));
        PutBytes(s.data(), s.size());
    }

    bool failed() const { return failed_; }
    size_t position() const { return pos_; }

private:
    void Put(uint64_t v, size_t n) {
        if (failed_ || n > size_ - pos_) {
            failed_ = true;
            return;
        }
        for (size_t i = 0; i < n; ++i)
            data_[pos_ + i] = static_cast<uint8_t>(v >> (8 * i));
        pos_ += n;
    }

    uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    bool failed_ = false;
};
