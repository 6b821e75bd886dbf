// SPDX-License-Identifier: GPL-3.0-or-later
#include "jet/table_definition.h"

#include "jet/bytes_le.h"

#include <algorithm>
#include <stdexcept>

namespace jet {

namespace {

constexpr std::size_t kHeaderSize = 0x3F;
constexpr std::size_t kDescriptorSize = 25;
constexpr std::size_t kContinuationHeader = 8;
constexpr uint32_t kAccessConstant = 0x659; // repeated by Access in every definition
constexpr unsigned kGeneralSortOrder = 0x0409;

void Append16(std::vector<unsigned char>& out, unsigned value) {
    out.push_back(static_cast<unsigned char>(value & 0xFFu));
    out.push_back(static_cast<unsigned char>((value >> 8) & 0xFFu));
}

void Append32(std::vector<unsigned char>& out, uint32_t value) {
    Append16(out, value & 0xFFFFu);
    Append16(out, value >> 16);
}

void WritePageHeader(std::span<unsigned char> page, std::size_t used, uint32_t next) {
    PutU8(page, 0, 0x02);
    PutU8(page, 1, 0x01);
    const std::size_t room = kPageSize - kContinuationHeader;
    PutU16(page, 2, static_cast<unsigned>(used >= room ? 0 : room - used));
    PutU32(page, 4, next);
}

} // namespace

std::vector<unsigned char> BuildTableDefinition(const TTableDefinition& def) {
    const TTableLayout& layout = *def.Layout;
    const auto columns = static_cast<unsigned>(layout.Columns.size());
    std::vector<unsigned char> out(kHeaderSize, 0);
    PutU8(out, 0, 0x02);
    PutU8(out, 1, 0x01);
    PutU32(out, 0x0C, kAccessConstant);
    PutU32(out, 0x10, def.RowCount);
    PutU32(out, 0x18, 1);
    PutU8(out, 0x28, def.TableType);
    PutU16(out, 0x29, columns);
    PutU16(out, 0x2B, layout.VarCount);
    PutU16(out, 0x2D, columns);
    // 0x2F and 0x33: no logical and no real indexes
    PutU32(out, 0x37, def.UsedMap);
    PutU32(out, 0x3B, def.FreeMap);

    for (const TColumnDef& c : layout.Columns) {
        const std::size_t at = out.size();
        out.resize(at + kDescriptorSize, 0);
        const auto d = std::span(out).subspan(at);
        PutU8(d, 0, c.Type);
        PutU32(d, 1, kAccessConstant);
        PutU16(d, 5, c.Number);
        PutU16(d, 7, c.VarIndex);
        PutU16(d, 9, c.Number);
        PutU16(d, 11, kGeneralSortOrder);
        PutU8(d, 15, c.Flags);
        PutU16(d, 21, c.Fixed() ? c.FixedOffset : 0);
        PutU16(d, 23, c.Length);
    }
    for (const TColumnDef& c : layout.Columns) {
        Append16(out, static_cast<unsigned>(c.Name.size() * 2));
        for (char16_t unit : c.Name) {
            Append16(out, unit);
        }
    }
    for (const TLongValueMaps& m : def.LongValueMaps) {
        Append16(out, m.Column);
        Append32(out, m.UsedMap);
        Append32(out, m.FreeMap);
    }
    Append16(out, 0xFFFF);
    PutU32(out, 0x08, static_cast<uint32_t>(out.size()));
    return out;
}

void StoreTableDefinition(TPageStore& store, uint32_t firstPage,
                          const std::vector<unsigned char>& stream) {
    const std::size_t rest = stream.size() > kPageSize ? stream.size() - kPageSize : 0;
    const std::size_t perPage = kPageSize - kContinuationHeader;
    const auto more = static_cast<uint32_t>((rest + perPage - 1) / perPage);
    const uint32_t firstMore = more > 0 ? store.Allocate(more) : 0;

    const std::size_t head = std::min(stream.size(), kPageSize);
    auto page = store.Page(firstPage);
    std::copy(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(head), page.begin());
    WritePageHeader(page, head, more > 0 ? firstMore : 0);

    std::size_t at = head;
    for (uint32_t i = 0; i < more; ++i) {
        const std::size_t n = std::min(perPage, stream.size() - at);
        page = store.Page(firstMore + i);
        std::copy(stream.begin() + static_cast<std::ptrdiff_t>(at),
                  stream.begin() + static_cast<std::ptrdiff_t>(at + n),
                  page.begin() + kContinuationHeader);
        WritePageHeader(page, n, i + 1 < more ? firstMore + i + 1 : 0);
        at += n;
    }
}

} // namespace jet
