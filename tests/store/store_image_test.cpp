// The store image: a store written and mapped back is the store that was written, poem by
// poem and look-up by look-up; a mapped store changed afterwards changes a copy of its own;
// a character list is accepted exactly when reading it number by number finds it sound; a
// mapping's pages are faulted in beside it, and never after it is gone.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/mapped_file.h"
#include "store/posting_check.h"
#include "store/source_identity.h"
#include "store/store_image.h"
#include "store/store_image_layout.h"
#include "store/text_cp936.h"
#include "tests/support/store_compare.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <unistd.h>

namespace {

class StoreImageTest : public testing::Test {
  protected:
    void SetUp() override {
        char dir[] = "/tmp/fhl-image-XXXXXX";
        ASSERT_NE(::mkdtemp(dir), nullptr);
        folder = dir;
        path = folder + "/poems.fhlstore";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Writes store and maps it back into a store of its own.
    void RoundTrip(const TPoemStore& store, TPoemStore& mapped) {
        WriteStoreImage(path, store.Poems(), store.Index(), store.HasFame(), source);
        std::string why;
        std::optional<TMappedStore> image = MapStoreImage(path, source, why);
        ASSERT_TRUE(image) << why;
        mapped.AssignMapped(std::move(image->Poems), std::move(image->Index), image->HasFame,
                            std::move(image->Mapping));
    }

    std::string folder;
    std::string path;
    TSourceIdentity source{1234, 5, 6, 7, 8};
};

TEST_F(StoreImageTest, AStoreMapsBackAsItWasWritten) {
    TPoemArray poems;
    // Clauses of five and seven, one with a letter dropped inside (its sentence is a copy),
    // a poem with fame, an empty author and dynasty.
    poems.AppendPoem(Utf8ToAnsi("静夜思"), Utf8ToAnsi("李白"), Utf8ToAnsi("唐"),
                     Utf8ToAnsi("床前明月光，疑是地上霜。举头望明月，低头思故乡。"), 9540,
                     Utf8ToAnsi("床前明月光\t床前看月光\n举头望明月\t举头望山月"));
    poems.AppendPoem(Utf8ToAnsi("其他诗词2"), "", "",
                     Utf8ToAnsi("春眠不觉a晓，处处闻啼鸟。夜来风雨声，花落知多少。"), 0);
    poems.AppendPoem(Utf8ToAnsi("七言"), Utf8ToAnsi("某"), Utf8ToAnsi("宋"),
                     Utf8ToAnsi("两个黄鹂鸣翠柳，一行白鹭上青天。床前明月光。"), 3);
    TPoemStore store;
    store.Assign(TPoemArray(poems), true);
    TPoemStore mapped;
    RoundTrip(store, mapped);
    EXPECT_TRUE(mapped.IsMapped());
    ExpectSameStore(store, mapped);
    // The look-ups a turn makes, on the mapped index.
    EXPECT_EQ(mapped.Index().FindPoem(Utf8ToAnsi("床前明月光")), 0);
    EXPECT_EQ(mapped.Index().FindPoem(Utf8ToAnsi("春眠不觉晓")), 1);
    EXPECT_EQ(mapped.Index().FindPoem(Utf8ToAnsi("一行白鹭上青天")), 2);
    EXPECT_EQ(mapped.Index().FindPoem(Utf8ToAnsi("白日依山尽")), -1);
    std::vector<uint32_t> withMoon;
    for (uint32_t id : mapped.Index().SentencesWithChar(Utf8ToAnsi("月"))) {
        withMoon.push_back(id);
    }
    EXPECT_EQ(withMoon.size(), 3u);
    // A reading is found as the sentence it stands for.
    ASSERT_EQ(mapped.Index().ReadingCount(), 2u);
    EXPECT_EQ(mapped.Index().FindReading(Utf8ToAnsi("举头望山月")), std::optional<uint32_t>(2));
    EXPECT_EQ(mapped.Index().FindReading(Utf8ToAnsi("低头思故乡")), std::nullopt);

    // An empty store too.
    TPoemStore empty;
    empty.Assign(TPoemArray());
    TPoemStore mappedEmpty;
    RoundTrip(empty, mappedEmpty);
    ExpectSameStore(empty, mappedEmpty);
    EXPECT_EQ(mappedEmpty.Index().FindPoem(Utf8ToAnsi("床前明月光")), -1);
}

TEST_F(StoreImageTest, AChangeToAMappedStoreChangesACopy) {
    TPoemArray poems;
    poems.AppendPoem("T", "A", "D", Utf8ToAnsi("床前明月光，疑是地上霜。"), 1);
    TPoemStore store;
    store.Assign(std::move(poems), true);
    TPoemStore mapped;
    RoundTrip(store, mapped);
    TPoemArray copy = mapped.Poems();
    copy.SetFame(0, 77);
    copy.AppendPoem("U", "B", "E", Utf8ToAnsi("举头望明月，低头思故乡。"), 2);
    EXPECT_EQ(copy[0].Fame, 77);
    EXPECT_EQ(copy.size(), 2u);
    EXPECT_EQ(mapped.Poems()[0].Fame, 1);
    // The file under the mapping is as written.
    TPoemStore again;
    RoundTrip(store, again);
    EXPECT_EQ(again.Poems()[0].Fame, 1);
}

TEST_F(StoreImageTest, AnImageOfAnotherSourceIsRefused) {
    TPoemStore store;
    store.Assign(TPoemArray{});
    WriteStoreImage(path, store.Poems(), store.Index(), false, source);
    // Only the time differs: a copied or packaged file keeps its contents.
    TSourceIdentity touched = source;
    touched.MtimeNs += 1000;
    std::string why;
    EXPECT_TRUE(MapStoreImage(path, touched, why)) << why;
    for (auto change :
         {&TSourceIdentity::Size, &TSourceIdentity::HeadHash, &TSourceIdentity::TailHash}) {
        TSourceIdentity other = source;
        other.*change += 1;
        EXPECT_FALSE(MapStoreImage(path, other, why));
        EXPECT_NE(why, "");
    }
    TSourceIdentity counted = source;
    ++counted.ChangeCounter;
    EXPECT_FALSE(MapStoreImage(path, counted, why));
}

TEST(SourceIdentityTest, ReadsTheSqliteChangeCounterAndHashesBothEnds) {
    char name[] = "/tmp/fhl-identity-XXXXXX";
    const int fd = ::mkstemp(name);
    ASSERT_GE(fd, 0);
    ::close(fd);
    std::string bytes(200000, 'x');
    std::memcpy(bytes.data(), "SQLite format 3\0", 16);
    bytes[24] = 0;
    bytes[25] = 0;
    bytes[26] = 1;
    bytes[27] = 2;
    std::ofstream(name, std::ios::binary) << bytes;
    const auto first = ReadSourceIdentity(name);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Size, 200000u);
    EXPECT_EQ(first->ChangeCounter, 0x102u);
    // A change near the end, where the first pages do not see it.
    bytes[199990] = 'y';
    std::ofstream(name, std::ios::binary) << bytes;
    const auto second = ReadSourceIdentity(name);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->HeadHash, first->HeadHash);
    EXPECT_FALSE(second->SameContents(*first));
    std::remove(name);
    EXPECT_FALSE(ReadSourceIdentity(name));
}

TEST_F(StoreImageTest, ALargeImageDamagedAnywhereIsRefused) {
    // Large enough that its tables are checked on two threads at once.
    TPoemArray poems;
    std::mt19937 random(7);
    const auto character = [&random] {
        const auto lead = static_cast<char>(0xB0 + random() % 40);
        const auto trail = static_cast<char>(0xA1 + random() % 90);
        return std::string{lead, trail};
    };
    for (int i = 0; i < 40000; ++i) {
        std::string content;
        for (int line = 0; line < 4; ++line) {
            for (int c = 0; c < 5; ++c) {
                content += character();
            }
            content += Utf8ToAnsi(line % 2 == 0 ? "，" : "。");
        }
        poems.AppendPoem("T" + std::to_string(i), "A", "D", content, i % 100);
    }
    TPoemStore store;
    store.Assign(std::move(poems), true);
    WriteStoreImage(path, store.Poems(), store.Index(), true, source);
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> good{std::istreambuf_iterator<char>(in), {}};

    using namespace store_image;
    // Sections in the order the store lists its buffers.
    enum : size_t { kSentences = 4, kByKey = 8, kCharStart = 9, kCharCount = 10, kPostings = 11 };
    const auto section = [](std::vector<unsigned char>& b, size_t k) {
        const unsigned char* entry = b.data() + kStoreImageHeaderSize + k * kStoreImageSectionSize;
        return std::pair{b.data() + GetU64(entry + kOffsetAt), GetU64(entry + kCountAt)};
    };
    ASSERT_GT(section(const_cast<std::vector<unsigned char>&>(good), kPostings).second, 1u << 20);
    const auto listOf = [&section](std::vector<unsigned char>& b, uint32_t code) {
        const uint32_t start = GetU32(section(b, kCharStart).first + 4 * code);
        return section(b, kPostings).first + start;
    };
    const uint32_t busiest = 0xB0A1; // the first character drawn from: in many sentences
    struct TCase {
        const char* Name;
        std::function<void(std::vector<unsigned char>&)> Damage;
        const char* Why; // a part of the reason given
    };
    const std::vector<TCase> cases = {
        {"the last list runs on",
         [&](auto& b) {
             auto [at, n] = section(b, kPostings);
             at[n - 1] |= 0x80;
         },
         "character list"},
        {"a zero written into a list", [&](auto& b) { listOf(b, busiest)[5] = 0; },
         "character list"},
        {"a list one sentence longer",
         [&](auto& b) {
             unsigned char* count = section(b, kCharCount).first + 4 * busiest;
             PutU32(count, GetU32(count) + 1);
         },
         "character list"},
        {"a key naming no sentence",
         [&](auto& b) {
             auto [at, n] = section(b, kByKey);
             PutU32(at + 4 * (n - 1), static_cast<uint32_t>(n));
         },
         "key table"},
        {"a sentence of no known kind",
         [&](auto& b) {
             auto [at, n] = section(b, kSentences);
             PutU32(at + 4 * (n - 1), 3u << 30);
         },
         "sentence"},
        {"the array and a list both",
         [&](auto& b) {
             auto [at, n] = section(b, kSentences);
             PutU32(at + 4 * (n / 2), 3u << 30);
             listOf(b, busiest)[5] = 0;
         },
         "no known kind"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<unsigned char> bytes = good;
        c.Damage(bytes);
        std::string why;
        EXPECT_FALSE(ReadStoreImage(bytes.data(), bytes.size(), nullptr, why));
        EXPECT_NE(why.find(c.Why), std::string::npos) << why;
    }
    std::vector<unsigned char> bytes = good;
    std::string why;
    std::optional<TMappedStore> image = ReadStoreImage(bytes.data(), bytes.size(), &source, why);
    ASSERT_TRUE(image) << why;
    TPoemStore mapped;
    mapped.AssignMapped(std::move(image->Poems), std::move(image->Index), image->HasFame, nullptr);
    ExpectSameStore(store, mapped);
}

// A character list read one number at a time, as a look-up reads it, with the rules of the
// writer: at most five bytes a number, none ending in a zero group but a lone zero, each
// number above the one before and below sentences.
bool DecodedListAgrees(const std::vector<uint8_t>& bytes, uint32_t count, uint32_t sentences) {
    size_t at = 0;
    uint64_t value = 0;
    for (uint32_t n = 0; n < count; ++n) {
        uint64_t delta = 0;
        size_t length = 0;
        for (;;) {
            if (at == bytes.size() || length == 5) {
                return false;
            }
            const uint8_t b = bytes[at++];
            delta |= uint64_t{b & 0x7Fu} << (7 * length++);
            if ((b & 0x80) == 0) {
                if (b == 0 && length > 1) {
                    return false;
                }
                break;
            }
        }
        if ((n > 0 && delta == 0) || (value += delta) >= sentences) {
            return false;
        }
    }
    return at == bytes.size();
}

std::vector<uint8_t> Encoded(const std::vector<uint64_t>& deltas) {
    std::vector<uint8_t> bytes;
    for (uint64_t d : deltas) {
        for (; d >= 0x80; d >>= 7) {
            bytes.push_back(static_cast<uint8_t>(d | 0x80));
        }
        bytes.push_back(static_cast<uint8_t>(d));
    }
    return bytes;
}

bool ListAgrees(const std::vector<uint8_t>& bytes, uint32_t count, uint32_t sentences) {
    // Copied to a block of its own size, so that a read past the list is a fault to ASan.
    const std::unique_ptr<uint8_t[]> copy(new uint8_t[bytes.size() + 1]);
    std::copy(bytes.begin(), bytes.end(), copy.get());
    return PostingListAgrees(copy.get(), copy.get() + bytes.size(), count, sentences);
}

TEST(PostingListCheck, AcceptsWhatTheWriterWritesAndNothingElse) {
    constexpr uint32_t kMost = std::numeric_limits<uint32_t>::max();
    struct TCase {
        const char* Name;
        std::vector<uint8_t> Bytes;
        uint32_t Count;
        uint32_t Sentences;
        bool Agrees;
    };
    const std::vector<uint64_t> ones(100, 1); // long enough to be read in blocks
    std::vector<uint64_t> onesThenZero = ones;
    onesThenZero[70] = 0;
    std::vector<uint8_t> sixthByteLate = Encoded(ones);
    sixthByteLate.insert(sixthByteLate.begin() + 60, {0x81, 0x81, 0x81, 0x81, 0x81});
    const std::vector<TCase> cases = {
        {"no sentences", {}, 0, 0, true},
        {"bytes for no sentence", {0x01}, 0, 10, false},
        {"a sentence without bytes", {}, 1, 10, false},
        {"sentence 0", {0x00}, 1, 1, true},
        {"sentence 0 twice", {0x00, 0x00}, 2, 10, false},
        {"zero spelt long", {0x80, 0x00}, 1, 10, false},
        {"one spelt long", {0x81, 0x00}, 1, 10, false},
        {"the last sentence", Encoded({3, 4}), 2, 8, true},
        {"one past the last", Encoded({3, 5}), 2, 8, false},
        {"five bytes", Encoded({uint64_t{1} << 28}), 1, (1u << 28) + 1, true},
        {"six bytes", {0x80, 0x80, 0x80, 0x80, 0x80, 0x01}, 1, kMost, false},
        {"cut inside the last number", {0x05, 0x85}, 2, 1000, false},
        {"one number short", Encoded({1, 2}), 3, 1000, false},
        {"one number over", Encoded({1, 2, 3}), 2, 1000, false},
        {"a long run", Encoded(ones), 100, 101, true},
        {"a long run, one too far", Encoded(ones), 100, 100, false},
        {"a long run with a repeat", Encoded(onesThenZero), 100, 1000, false},
        {"a sixth byte in the middle", sixthByteLate, 100, kMost, false},
        {"numbers too large to add up", Encoded(std::vector<uint64_t>(40, (uint64_t{1} << 35) - 1)),
         40, kMost, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(DecodedListAgrees(c.Bytes, c.Count, c.Sentences), c.Agrees);
        EXPECT_EQ(ListAgrees(c.Bytes, c.Count, c.Sentences), c.Agrees);
    }

    // Lists as written and then damaged at random agree exactly when a look-up's reading
    // finds them sound.
    std::mt19937 random(20261215);
    int agreeing = 0;
    for (int round = 0; round < 20000; ++round) {
        std::vector<uint64_t> deltas(random() % 40);
        const auto widest = static_cast<unsigned>(1 + random() % 30);
        for (size_t i = 0; i < deltas.size(); ++i) {
            deltas[i] = (i > 0 ? 1 : 0) + random() % (uint64_t{1} << (random() % widest));
        }
        std::vector<uint8_t> bytes = Encoded(deltas);
        uint64_t last = 0;
        for (uint64_t d : deltas) {
            last += d;
        }
        auto count = static_cast<uint32_t>(deltas.size());
        auto sentences = static_cast<uint32_t>(std::min<uint64_t>(last + 1 + random() % 3, kMost));
        switch (random() % 6) {
        case 0:
            break;
        case 1:
            if (!bytes.empty()) {
                bytes[random() % bytes.size()] ^= static_cast<uint8_t>(1u << (random() % 8));
            }
            break;
        case 2:
            if (!bytes.empty()) {
                bytes[random() % bytes.size()] = static_cast<uint8_t>(random() % 3 == 0 ? 0 : 0x80);
            }
            break;
        case 3:
            bytes.insert(bytes.begin() + static_cast<ptrdiff_t>(random() % (bytes.size() + 1)),
                         static_cast<uint8_t>(random()));
            break;
        case 4:
            count += static_cast<uint32_t>(random() % 3) - 1;
            break;
        default:
            sentences = static_cast<uint32_t>(last);
            break;
        }
        const bool expected = DecodedListAgrees(bytes, count, sentences);
        agreeing += expected ? 1 : 0;
        ASSERT_EQ(ListAgrees(bytes, count, sentences), expected)
            << "round " << round << ", " << bytes.size() << " bytes";
    }
    // Both kinds were tried.
    EXPECT_GT(agreeing, 2000);
    EXPECT_LT(agreeing, 18000);
}

// The resident kilobytes of the mapping of path in this process, or -1 when it is not mapped.
long ResidentKiBOf(const std::string& path) {
    std::ifstream smaps("/proc/self/smaps");
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        if (line.find('-') < line.find(' ') && line.find(' ') != std::string::npos) {
            // A mapping's first line: "start-end perms offset dev inode path".
            inside = line.size() >= path.size() &&
                     line.compare(line.size() - path.size(), path.size(), path) == 0;
        } else if (inside && line.rfind("Rss:", 0) == 0) {
            return std::stol(line.substr(4));
        }
    }
    return -1;
}

TEST_F(StoreImageTest, AMappingsPagesAreFaultedInBesideItAndADroppedOneIsLetGo) {
    constexpr size_t kSize = size_t{8} << 20;
    const std::string bigPath = folder + "/big";
    std::ofstream(bigPath, std::ios::binary) << std::string(kSize, 'p');
    std::string why;
    std::shared_ptr<const TMappedFile> big = TMappedFile::Open(bigPath, why);
    ASSERT_TRUE(big) << why;
    ASSERT_EQ(ResidentKiBOf(bigPath), 0);

    // Out of order, overlapping, partly and wholly past the end: the pages of the file,
    // and nothing else, come in.
    TMappedFile::WarmInBackground(big, {{kSize / 2, kSize},
                                        {100, kSize / 4},
                                        {kSize + 4096, 10},
                                        {kSize - 1, 1000},
                                        {0, kSize / 2}});
    TMappedFile::WaitForWarming();
    EXPECT_EQ(ResidentKiBOf(bigPath), static_cast<long>(kSize / 1024));
    EXPECT_EQ(big->Data()[kSize - 1], 'p');

    // Dropped while its pages are still being faulted in: it is unmapped, never read after.
    const std::string otherPath = folder + "/other";
    std::ofstream(otherPath, std::ios::binary) << std::string(kSize * 4, 'q');
    for (int round = 0; round < 3; ++round) {
        std::shared_ptr<const TMappedFile> other = TMappedFile::Open(otherPath, why);
        ASSERT_TRUE(other) << why;
        TMappedFile::WarmInBackground(other, {{0, kSize * 4}});
        other.reset();
        TMappedFile::WaitForWarming();
        EXPECT_EQ(ResidentKiBOf(otherPath), -1);
    }
    // A later request takes the place of what is left of an earlier one.
    std::shared_ptr<const TMappedFile> other = TMappedFile::Open(otherPath, why);
    ASSERT_TRUE(other) << why;
    TMappedFile::WarmInBackground(other, {{0, kSize * 4}});
    TMappedFile::WarmInBackground(big, {{0, kSize}});
    TMappedFile::WaitForWarming();
    EXPECT_EQ(ResidentKiBOf(bigPath), static_cast<long>(kSize / 1024));
}

} // namespace
