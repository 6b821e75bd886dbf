// SPDX-License-Identifier: GPL-3.0-or-later
#include "jet/jet_writer.h"

#include "jet/bytes_le.h"
#include "jet/catalog.h"
#include "jet/header_page.h"
#include "jet/jet_text.h"
#include "jet/page_store.h"
#include "jet/row_encoder.h"
#include "jet/row_pages.h"
#include "jet/table_definition.h"
#include "jet/table_layout.h"
#include "jet/usage_map.h"
#include "jet/utf8.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace {

using namespace jet;

constexpr std::size_t kMaxNameChars = 64;
constexpr std::size_t kMemoHeader = 12;
constexpr std::size_t kMaxInlineMemo = 64;           // Access keeps longer values on their own
constexpr std::size_t kChainPiece = kMaxRowSize - 8; // leaves 4 bytes free, as Access does
constexpr std::size_t kMaxMemoBytes = 0xFFFFFF;      // the length field has 24 bits
constexpr uint32_t kMemoInline = 0x80000000u;
constexpr uint32_t kMemoSingleRow = 0x40000000u;
constexpr uint32_t kGlobalMapOwner = 1;
constexpr uint32_t kGlobalMapPage = 1;

std::u16string FoldAscii(std::u16string text) {
    for (char16_t& c : text) {
        if (c >= u'A' && c <= u'Z') {
            c = static_cast<char16_t>(c - u'A' + u'a');
        }
    }
    return text;
}

// Access's rules for object names; readers and SQL rely on them too.
std::u16string CheckedName(const std::string& utf8, const std::string& what) {
    std::u16string name;
    try {
        name = Utf8ToUtf16(utf8);
    } catch (const std::invalid_argument&) {
        throw std::invalid_argument(what + " name is not valid UTF-8");
    }
    if (name.empty()) {
        throw std::invalid_argument(what + " name is empty");
    }
    if (name.size() > kMaxNameChars) {
        throw std::invalid_argument(what + " name \"" + utf8 + "\" is longer than 64 characters");
    }
    if (name.front() == u' ') {
        throw std::invalid_argument(what + " name \"" + utf8 + "\" starts with a space");
    }
    for (char16_t c : name) {
        if (c < 0x20 || c == u'.' || c == u'!' || c == u'`' || c == u'[' || c == u']') {
            throw std::invalid_argument(what + " name \"" + utf8 +
                                        "\" holds a character Access does not allow in names "
                                        "(. ! ` [ ] or a control character)");
        }
    }
    return name;
}

TTableLayout UserLayout(const TJetTable& table, const std::string& where) {
    if (table.Columns.empty() || table.Columns.size() > 255) {
        throw std::invalid_argument(where + "a table needs 1 to 255 columns");
    }
    std::vector<TColumnDef> defs;
    std::vector<std::u16string> seen;
    for (const TJetColumn& col : table.Columns) {
        TColumnDef d;
        d.Name = CheckedName(col.Name, where + "column");
        const std::u16string folded = FoldAscii(d.Name);
        if (std::find(seen.begin(), seen.end(), folded) != seen.end()) {
            throw std::invalid_argument(where + "column \"" + col.Name + "\" appears twice");
        }
        seen.push_back(folded);
        switch (col.Type) {
        case TJetColumnType::Long:
            d.Type = kTypeLong;
            d.Flags = kFlagFixed | kFlagUpdatable;
            d.Length = 4;
            break;
        case TJetColumnType::Text:
            if (col.TextSize < 1 || col.TextSize > 255) {
                throw std::invalid_argument(where + "column \"" + col.Name +
                                            "\": a text size must be 1 to 255 characters");
            }
            d.Type = kTypeText;
            d.Flags = kFlagUpdatable;
            d.Length = static_cast<uint16_t>(2 * col.TextSize);
            break;
        case TJetColumnType::Memo:
            d.Type = kTypeMemo;
            d.Flags = kFlagUpdatable;
            d.Length = 0;
            break;
        default:
            throw std::invalid_argument(where + "column \"" + col.Name + "\" has an unknown type");
        }
        defs.push_back(std::move(d));
    }
    return MakeLayout(std::move(defs));
}

std::array<unsigned char, kMemoHeader> MemoHeader(std::size_t length, uint32_t kind,
                                                  uint32_t pageRow) {
    std::array<unsigned char, kMemoHeader> h{};
    PutU32(h, 0, static_cast<uint32_t>(length) | kind);
    PutU32(h, 4, pageRow);
    return h;
}

// Writes one user table: its long values and rows as they come, then its maps and its
// definition. Returns the page of the definition.
class TTableWriter {
  public:
    TTableWriter(TPageStore& store, const TJetTable& table, const std::string& where)
        : store_(store), table_(table), where_(where), layout_(UserLayout(table, where)),
          tdef_(store.Allocate()), data_(store, tdef_) {
        for (const TColumnDef& c : layout_.Columns) {
            if (c.LongValue()) {
                memoColumns_.push_back(c.Number);
                values_.push_back(std::make_unique<TRowPages>(store, kOwnerLongValues));
                chains_.emplace_back();
            }
        }
    }

    uint32_t Write() {
        const std::size_t n = layout_.Columns.size();
        encoded_.resize(n);
        memoFields_.resize(n);
        cells_.resize(n);
        std::size_t rowNumber = 0;
        for (const auto& row : table_.Rows) {
            ++rowNumber;
            WriteRow(row, rowNumber);
        }
        data_.Finish();
        for (auto& v : values_) {
            v->Finish();
        }
        return Finish();
    }

  private:
    std::string At(std::size_t row, std::size_t column) const {
        return where_ + "row " + std::to_string(row) + ", column \"" + table_.Columns[column].Name +
               "\": ";
    }

    void WriteRow(const std::vector<TJetValue>& row, std::size_t rowNumber) {
        const std::size_t n = layout_.Columns.size();
        if (row.size() != n) {
            throw std::invalid_argument(where_ + "row " + std::to_string(rowNumber) + " has " +
                                        std::to_string(row.size()) + " values for " +
                                        std::to_string(n) + " columns");
        }
        std::size_t varBytes = 0;
        std::size_t smallMemoBytes = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const TJetValue& value = row[i];
            const TJetColumn& col = table_.Columns[i];
            cells_[i] = {value.has_value(), {}};
            if (!value) {
                continue;
            }
            if (col.Type == TJetColumnType::Long) {
                const auto* number = std::get_if<int32_t>(&*value);
                if (!number) {
                    throw std::invalid_argument(At(rowNumber, i) + "a Long column needs a number");
                }
                encoded_[i].resize(4);
                PutU32(encoded_[i], 0, static_cast<uint32_t>(*number));
                cells_[i].Bytes = encoded_[i];
                continue;
            }
            const auto* text = std::get_if<std::u16string>(&*value);
            if (!text) {
                throw std::invalid_argument(At(rowNumber, i) + "a text column needs a text");
            }
            try {
                encoded_[i] = EncodeJetText(*text);
            } catch (const std::invalid_argument& e) {
                throw std::invalid_argument(At(rowNumber, i) + e.what());
            }
            if (col.Type == TJetColumnType::Text) {
                if (text->size() > static_cast<std::size_t>(col.TextSize)) {
                    throw std::invalid_argument(
                        At(rowNumber, i) + "a text of " + std::to_string(text->size()) +
                        " characters is longer than the column's " + std::to_string(col.TextSize));
                }
                cells_[i].Bytes = encoded_[i];
                varBytes += encoded_[i].size();
            } else {
                if (encoded_[i].size() > kMaxMemoBytes) {
                    throw std::invalid_argument(At(rowNumber, i) +
                                                "a memo is limited to 16 MB of text");
                }
                varBytes += kMemoHeader;
                if (encoded_[i].size() <= kMaxInlineMemo) {
                    smallMemoBytes += encoded_[i].size();
                }
            }
        }
        if (RowSize(layout_, varBytes) > kMaxRowSize) {
            throw std::invalid_argument(where_ + "row " + std::to_string(rowNumber) +
                                        " is too long for a page (" +
                                        std::to_string(RowSize(layout_, varBytes)) +
                                        " bytes, at most " + std::to_string(kMaxRowSize) + ")");
        }
        // Small memos stay in the row unless together they would overflow it.
        const bool inlineSmall = RowSize(layout_, varBytes + smallMemoBytes) <= kMaxRowSize;
        for (std::size_t m = 0; m < memoColumns_.size(); ++m) {
            const std::size_t i = memoColumns_[m];
            if (cells_[i].Present) {
                StoreMemo(m, encoded_[i], inlineSmall, memoFields_[i]);
                cells_[i].Bytes = memoFields_[i];
            }
        }
        EncodeRow(layout_, cells_, rowBytes_);
        data_.Add(rowBytes_);
    }

    void StoreMemo(std::size_t m, const std::vector<unsigned char>& bytes, bool inlineSmall,
                   std::vector<unsigned char>& field) {
        std::array<unsigned char, kMemoHeader> header{};
        if (inlineSmall && bytes.size() <= kMaxInlineMemo) {
            header = MemoHeader(bytes.size(), kMemoInline, 0);
            field.assign(header.begin(), header.end());
            field.insert(field.end(), bytes.begin(), bytes.end());
            return;
        }
        if (bytes.size() <= kMaxRowSize) {
            header = MemoHeader(bytes.size(), kMemoSingleRow, values_[m]->Add(bytes));
        } else {
            header = MemoHeader(bytes.size(), 0, StoreChain(m, bytes));
        }
        field.assign(header.begin(), header.end());
    }

    // Each piece alone on its page, each pointing at the next; the pieces add up exactly to
    // the value, which readers require.
    uint32_t StoreChain(std::size_t m, const std::vector<unsigned char>& bytes) {
        const auto pieces = static_cast<uint32_t>((bytes.size() + kChainPiece - 1) / kChainPiece);
        const uint32_t first = store_.Allocate(pieces);
        for (uint32_t p = 0; p < pieces; ++p) {
            const std::size_t from = static_cast<std::size_t>(p) * kChainPiece;
            const std::size_t size = std::min(kChainPiece, bytes.size() - from);
            chainRow_.assign(4, 0);
            PutU32(chainRow_, 0, p + 1 < pieces ? PageRow(first + p + 1, 0) : 0);
            chainRow_.insert(chainRow_.end(), bytes.begin() + static_cast<std::ptrdiff_t>(from),
                             bytes.begin() + static_cast<std::ptrdiff_t>(from + size));
            const std::array<std::span<const unsigned char>, 1> rows = {chainRow_};
            WritePageRows(store_.Page(first + p), kOwnerLongValues, rows);
            chains_[m].push_back(first + p);
        }
        return PageRow(first, 0);
    }

    uint32_t Finish() {
        TRowPages maps(store_, 0);
        TTableDefinition def;
        def.Layout = &layout_;
        def.TableType = kTableTypeUser;
        def.RowCount = static_cast<uint32_t>(table_.Rows.size());
        def.UsedMap = maps.Add(BuildUsageMap(store_, data_.Pages()));
        def.FreeMap = maps.Add(BuildUsageMap(store_, data_.PagesWithRoom()));
        for (std::size_t m = 0; m < memoColumns_.size(); ++m) {
            std::vector<uint32_t> pages = values_[m]->Pages();
            pages.insert(pages.end(), chains_[m].begin(), chains_[m].end());
            TLongValueMaps lv;
            lv.Column = static_cast<uint16_t>(memoColumns_[m]);
            lv.UsedMap = maps.Add(BuildUsageMap(store_, pages));
            lv.FreeMap = maps.Add(BuildUsageMap(store_, values_[m]->PagesWithRoom()));
            def.LongValueMaps.push_back(lv);
        }
        maps.Finish();
        StoreTableDefinition(store_, tdef_, BuildTableDefinition(def));
        return tdef_;
    }

    TPageStore& store_;
    const TJetTable& table_;
    std::string where_;
    TTableLayout layout_;
    uint32_t tdef_;
    TRowPages data_;
    std::vector<std::size_t> memoColumns_;
    std::vector<std::unique_ptr<TRowPages>> values_; // per memo column: single-row values
    std::vector<std::vector<uint32_t>> chains_;      // per memo column: chain pages
    // Buffers reused from row to row.
    std::vector<std::vector<unsigned char>> encoded_;
    std::vector<std::vector<unsigned char>> memoFields_;
    std::vector<TCell> cells_;
    std::vector<unsigned char> rowBytes_;
    std::vector<unsigned char> chainRow_;
};

void WriteCatalog(TPageStore& store, const std::vector<TCatalogEntry>& userTables, double date) {
    const TTableLayout layout = CatalogLayout();
    std::vector<TCatalogEntry> entries;
    entries.push_back(
        {kTablesContainerId, kRootContainerId, u"Tables", kObjectContainer, kFlagsSystemObject});
    entries.push_back(
        {kCatalogPage, kTablesContainerId, u"MSysObjects", kObjectTable, kFlagsSystemObject});
    entries.insert(entries.end(), userTables.begin(), userTables.end());

    TRowPages rows(store, kCatalogPage);
    std::vector<unsigned char> row;
    for (const TCatalogEntry& e : entries) {
        EncodeCatalogRow(layout, e, date, row);
        rows.Add(row);
    }
    rows.Finish();

    TRowPages maps(store, 0);
    TTableDefinition def;
    def.Layout = &layout;
    def.TableType = kTableTypeSystem;
    def.RowCount = static_cast<uint32_t>(entries.size());
    def.UsedMap = maps.Add(BuildUsageMap(store, rows.Pages()));
    def.FreeMap = maps.Add(BuildUsageMap(store, rows.PagesWithRoom()));
    maps.Finish();
    StoreTableDefinition(store, kCatalogPage, BuildTableDefinition(def));
}

// Page 1 as Access keeps it: a map of pages free for reuse (here those past the end of the
// file within the map's reach) and a second row of unknown use, all zero.
void WriteGlobalMap(TPageStore& store) {
    std::vector<unsigned char> freeRow(69, 0);
    for (uint32_t p = store.PageCount(); p < 64 * 8; ++p) {
        freeRow[5 + p / 8] = static_cast<unsigned char>(freeRow[5 + p / 8] | (1u << (p % 8)));
    }
    const std::vector<unsigned char> unknownRow(69, 0);
    const std::array<std::span<const unsigned char>, 2> rows = {freeRow, unknownRow};
    WritePageRows(store.Page(kGlobalMapPage), kGlobalMapOwner, rows);
}

} // namespace

std::vector<unsigned char> BuildJetImage(const TJetDatabase& db) {
    const double date = db.CreationDate ? *db.CreationDate : OleDateNow();
    // Readers take the whole days as a 32-bit mask for the password.
    if (!std::isfinite(date) || date < -2147483648.0 || date >= 2147483648.0) {
        throw std::invalid_argument("the creation date is not a usable date");
    }
    TPageStore store;
    store.Allocate(3); // header, global map, catalog definition
    BuildHeaderPage(store.Page(0), date, db.Password);

    std::vector<TCatalogEntry> tables;
    std::vector<std::u16string> seen = {FoldAscii(u"MSysObjects")};
    for (const TJetTable& table : db.Tables) {
        const std::u16string name = CheckedName(table.Name, "table");
        const std::u16string folded = FoldAscii(name);
        if (std::find(seen.begin(), seen.end(), folded) != seen.end()) {
            throw std::invalid_argument("table name \"" + table.Name + "\" is used twice");
        }
        seen.push_back(folded);
        TTableWriter writer(store, table, "table \"" + table.Name + "\": ");
        tables.push_back({writer.Write(), kTablesContainerId, name, kObjectTable, 0});
    }
    WriteCatalog(store, tables, date);
    WriteGlobalMap(store);
    return store.TakeBytes();
}

void WriteJetFile(const TJetDatabase& db, const std::string& path) {
    const std::vector<unsigned char> image = BuildJetImage(db);
    SaveImage(image, path);
}
