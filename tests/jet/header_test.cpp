// SPDX-License-Identifier: GPL-3.0-or-later
#include "jet/header_layout.h"
#include "jet/header_page.h"
#include "jet/jet_header.h"
#include "jet/rc4.h"
#include "tests/support/needs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kAccessDir = fs::path(FHL_SHARED_FIXTURES) / "access";

TEST(Rc4, KnownVectorAndInverse) {
    const std::string key = "Key";
    std::string text = "Plaintext";
    std::vector<unsigned char> data(text.begin(), text.end());
    jet::Rc4Apply({reinterpret_cast<const unsigned char*>(key.data()), key.size()}, data);
    EXPECT_EQ(data,
              (std::vector<unsigned char>{0xBB, 0xF3, 0x16, 0xE8, 0xD9, 0x40, 0xAF, 0x0A, 0xD3}));
    jet::Rc4Apply({reinterpret_cast<const unsigned char*>(key.data()), key.size()}, data);
    EXPECT_EQ(std::string(data.begin(), data.end()), text);
}

struct AccessFile {
    const char* Name;
    std::u16string Password;
};

class AccessHeader : public testing::TestWithParam<AccessFile> {};

TEST_P(AccessHeader, GivesVersionAndPassword) {
    if (!fs::is_directory(kAccessDir)) {
        GTEST_SKIP() << "Access-made reference files not present: " << kAccessDir;
    }
    const TJetHeader header = ReadJetHeaderFile((kAccessDir / GetParam().Name).string());
    EXPECT_EQ(header.JetVersion, 4);
    EXPECT_EQ(header.Password, GetParam().Password);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, AccessHeader,
                         testing::Values(AccessFile{"V2000_with-password.mdb", u"password"},
                                         AccessFile{"V2003_with-password.mdb", u"password"},
                                         AccessFile{"V2000_no-password.mdb", u""},
                                         AccessFile{"V2000_empty.mdb", u""},
                                         AccessFile{"V2003_types.mdb", u""}));

// A page 0 as a Jet 4 writer leaves it: zero fields, masked block encrypted.
std::vector<unsigned char> MaskedZeroPage(unsigned char version) {
    std::vector<unsigned char> page(jet::kPageSize, 0);
    page[jet::kVersionOffset] = version;
    jet::Rc4Apply(jet::kHeaderMaskKey,
                  std::span(page).subspan(jet::kMaskedOffset, jet::kMaskedSizeJet4));
    return page;
}

TEST(ReadJetHeader, ZeroFieldsMeanNoPassword) {
    const TJetHeader header = ReadJetHeader(MaskedZeroPage(jet::kVersionJet4));
    EXPECT_EQ(header.JetVersion, 4);
    EXPECT_TRUE(header.Password.empty());
}

TEST(ReadJetHeader, ReadsOnlyTheBytesItNeeds) {
    const auto page = MaskedZeroPage(jet::kVersionJet4);
    EXPECT_NO_THROW(ReadJetHeader(std::span(page).first(0x98)));
    EXPECT_THROW(ReadJetHeader(std::span(page).first(0x97)), std::runtime_error);
}

TEST(ReadJetHeader, RefusesWhatIsNoJetHeader) {
    EXPECT_THROW(ReadJetHeader({}), std::runtime_error);
    auto page = MaskedZeroPage(0x02); // an ACCDB format byte
    EXPECT_THROW(ReadJetHeader(page), std::runtime_error);
    page = MaskedZeroPage(jet::kVersionJet4);
    page[0] = 0x01; // a data page
    EXPECT_THROW(ReadJetHeader(page), std::runtime_error);
    page = MaskedZeroPage(jet::kVersionJet4);
    page[4] = 'M'; // some other engine
    EXPECT_THROW(ReadJetHeader(page), std::runtime_error);
    const std::string text = "hello, this is a plain text file and not a database at all\n";
    EXPECT_THROW(ReadJetHeader({reinterpret_cast<const unsigned char*>(text.data()), text.size()}),
                 std::runtime_error);
}

// Our page 0 for Access's own creation date and password is byte for byte Access's, as far as
// the fields go that we write (0xE00 onwards is left zero).
TEST(BuildHeaderPage, ReproducesAccessHeader) {
    const fs::path file = kAccessDir / "V2000_with-password.mdb";
    if (!fs::exists(file)) {
        GTEST_SKIP() << "Access-made reference files not present: " << kAccessDir;
    }
    std::vector<unsigned char> access(jet::kPageSize);
    std::ifstream(file, std::ios::binary)
        .read(reinterpret_cast<char*>(access.data()), static_cast<std::streamsize>(access.size()));
    std::vector<unsigned char> plain = access;
    jet::Rc4Apply(jet::kHeaderMaskKey,
                  std::span(plain).subspan(jet::kMaskedOffset, jet::kMaskedSizeJet4));
    double date = 0;
    std::memcpy(&date, plain.data() + jet::kCreationDateOffset, sizeof date);

    std::vector<unsigned char> ours(jet::kPageSize);
    jet::BuildHeaderPage(ours, date, u"password");
    EXPECT_TRUE(std::equal(ours.begin(), ours.begin() + 0xA0, access.begin()));
}

TEST(BuildHeaderPage, PasswordsReadBack) {
    for (const std::u16string password :
         {u"", u"a", u"password", u"飞花令", u"12345678901234567890"}) {
        for (double date : {0.0, 45000.5, 38143.55, -1.5}) {
            std::vector<unsigned char> page(jet::kPageSize);
            jet::BuildHeaderPage(page, date, password);
            EXPECT_EQ(ReadJetHeader(page).Password, password);
        }
    }
}

// Jet 3 (Access 97): 126 masked bytes, the password as 20 single bytes, no date mask.
TEST(ReadJetHeader, Jet3Password) {
    std::vector<unsigned char> page(2048, 0);
    page[jet::kVersionOffset] = jet::kVersionJet3;
    std::memcpy(page.data() + jet::kPasswordOffset, "abc", 3);
    jet::Rc4Apply(jet::kHeaderMaskKey,
                  std::span(page).subspan(jet::kMaskedOffset, jet::kMaskedSizeJet3));
    const TJetHeader header = ReadJetHeader(page);
    EXPECT_EQ(header.JetVersion, 3);
    EXPECT_EQ(header.Password, u"abc");
}

TEST(ReadJetHeaderFile, MissingOrShortFileThrows) {
    const fs::path dir = fs::temp_directory_path() / "fhl_jet_header_test";
    fs::create_directories(dir);
    EXPECT_THROW(ReadJetHeaderFile((dir / "does-not-exist.mdb").string()), std::runtime_error);
    const fs::path shortFile = dir / "short.mdb";
    {
        std::ofstream out(shortFile, std::ios::binary);
        const auto page = MaskedZeroPage(jet::kVersionJet4);
        out.write(reinterpret_cast<const char*>(page.data()), 0x40);
    }
    EXPECT_THROW(ReadJetHeaderFile(shortFile.string()), std::runtime_error);
    fs::remove_all(dir);
}

} // namespace
