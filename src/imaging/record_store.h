// Fixed-length records in a ring of slots: appending fills the slots in turn
// and, once all are full, overwrites the oldest record. Reading walks the ring
// from the slot last read, so that a search for a recently found record ends
// early.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CRecordStore {
public:
    enum class NextResult { Empty, More, WentRound };

    CRecordStore() = default;
    ~CRecordStore() { Free(); }
    CRecordStore(const CRecordStore&) = delete;
    CRecordStore& operator=(const CRecordStore&) = delete;

    // Zero-filled blocks for `slotCount` records of `recordLength` bytes.
    // -1 when the store exists already, a size is 0 or memory runs out.
    int Create(uint32_t recordLength, uint32_t slotCount);
    // Writes the record into the next slot (at most the record length; the
    // rest of the slot is zero). -1 without blocks.
    int Append(const uint8_t* record, size_t length);
    // Starts a walk at the slot last read.
    void Rewind();
    // Copies the next record (at most `length` bytes) into `buffer`. Empty when
    // there is no record to give; WentRound when this was the last record of
    // the walk; More otherwise.
    NextResult Next(uint8_t* buffer, size_t length);
    void Free();

    bool IsCreated() const { return !data_.empty(); }
    uint32_t recordLength() const { return recordLength_; }
    uint32_t slotCount() const { return slotCount_; }

private:
    std::vector<uint8_t> flags_;
    std::vector<uint8_t> data_;
    uint32_t recordLength_ = 0;
    uint32_t slotCount_ = 0;
    uint32_t writeSlot_ = 0;
    uint32_t readSlot_ = 0;
    uint32_t lastReadSlot_ = 0;
    uint32_t startMark_ = 0;
};
