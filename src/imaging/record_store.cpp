#include "imaging/record_store.h"

#include <algorithm>
#include <cstring>
#include <new>

int CRecordStore::Create(uint32_t recordLength, uint32_t slotCount) {
    if (IsCreated() || recordLength == 0 || slotCount == 0)
        return -1;
    try {
        flags_.assign(slotCount, 0);
        data_.assign(static_cast<size_t>(slotCount) * recordLength, 0);
    } catch (const std::bad_alloc&) {
        Free();
        return -1;
    }
    recordLength_ = recordLength;
    slotCount_ = slotCount;
    writeSlot_ = readSlot_ = lastReadSlot_ = startMark_ = 0;
    return 0;
}

int CRecordStore::Append(const uint8_t* record, size_t length) {
    if (!IsCreated())
        return -1;
    uint8_t* slot = data_.data() + static_cast<size_t>(writeSlot_) * recordLength_;
    flags_[writeSlot_] = 1;
    std::memset(slot, 0, recordLength_);
    if (record)
        std::memcpy(slot, record, std::min<size_t>(recordLength_, length));
    writeSlot_ = (writeSlot_ + 1) % slotCount_;
    return 0;
}

void CRecordStore::Rewind() {
    readSlot_ = startMark_ = lastReadSlot_;
}

CRecordStore::NextResult CRecordStore::Next(uint8_t* buffer, size_t length) {
    if (!IsCreated())
        return NextResult::Empty;
    if (flags_[readSlot_] == 0)
        return NextResult::Empty;
    const uint8_t* slot = data_.data() + static_cast<size_t>(readSlot_) * recordLength_;
    if (buffer)
        std::memcpy(buffer, slot, std::min<size_t>(recordLength_, length));
    lastReadSlot_ = readSlot_;
    readSlot_ = (readSlot_ + 1) % slotCount_;
    // Slots fill from 0 on and are never emptied, so the records form a prefix
    // of the ring: past the last record a walk that began later goes on at
    // slot 0, or the records before the slot last read would never be seen.
    if (flags_[readSlot_] == 0 && startMark_ != 0)
        readSlot_ = 0;
    return readSlot_ == startMark_ ? NextResult::WentRound : NextResult::More;
}

void CRecordStore::Free() {
    flags_ = {};
    data_ = {};
    recordLength_ = slotCount_ = 0;
    writeSlot_ = readSlot_ = lastReadSlot_ = startMark_ = 0;
}
