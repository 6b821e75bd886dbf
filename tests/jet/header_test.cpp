#include "jet/header_layout.h"
#include "jet/jet_header.h"
#include "jet/rc4.h"

#include <gtest/gtest.h>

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
