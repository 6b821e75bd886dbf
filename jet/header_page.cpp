// SPDX-License-Identifier: GPL-3.0-or-later
#include "jet/header_page.h"

#include "jet/bytes_le.h"
#include "jet/header_layout.h"
#include "jet/password_mask.h"
#include "jet/rc4.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstring>
#include <stdexcept>

namespace jet {

namespace {

// Fields Access writes with the same values in every file; their meaning is unknown.
constexpr std::array<unsigned char, 24> kAccessBlock = {
    0x00, 0x01, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,
    0x03, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00};
constexpr std::array<unsigned char, 8> kAccessTrailer = {0x54, 0x06, 0x00, 0x00,
                                                         0x34, 0x2E, 0x30, 0x00};
constexpr unsigned kCodePage1252 = 1252;
constexpr uint32_t kAccessBuildField = 0x11A6; // at 0x6A
constexpr uint32_t kGeneralSortOrder = 0x0409;
constexpr std::size_t kMaxPasswordChars = kPasswordSizeJet4 / 2;

} // namespace

void BuildHeaderPage(std::span<unsigned char> page, double creationDate,
                     std::u16string_view password) {
    if (password.size() > kMaxPasswordChars) {
        throw std::invalid_argument("a database password has at most 20 characters");
    }
    if (password.find(u'\0') != std::u16string_view::npos) {
        throw std::invalid_argument("a database password cannot hold a NUL character");
    }
    std::fill(page.begin(), page.end(), 0);
    PutU8(page, 0, 0x00);
    PutU8(page, 1, 0x01);
    std::copy(kEngineName.begin(), kEngineName.end(), page.begin() + kEngineNameOffset);
    PutU8(page, kVersionOffset, kVersionJet4);
    std::copy(kAccessBlock.begin(), kAccessBlock.end(), page.begin() + kMaskedOffset);
    PutU16(page, kCodePageOffset, kCodePage1252);
    PutU32(page, kDatabaseKeyOffset, 0);

    // Unused password bytes are zero before masking, so they hold the bare mask.
    const auto mask = PasswordMask(creationDate);
    for (std::size_t i = 0; i < kPasswordSizeJet4; ++i) {
        const char16_t unit = i / 2 < password.size() ? password[i / 2] : u'\0';
        const auto byte = static_cast<unsigned char>(i % 2 == 0 ? unit & 0xFFu : unit >> 8);
        page[kPasswordOffset + i] = static_cast<unsigned char>(byte ^ mask[i % mask.size()]);
    }
    PutU32(page, 0x6A, kAccessBuildField);
    PutU32(page, kSortOrderOffset, kGeneralSortOrder);
    static_assert(std::endian::native == std::endian::little);
    std::memcpy(page.data() + kCreationDateOffset, &creationDate, sizeof creationDate);
    std::copy(kAccessTrailer.begin(), kAccessTrailer.end(),
              page.begin() + kMaskedOffset + kMaskedSizeJet4);

    Rc4Apply(kHeaderMaskKey, page.subspan(kMaskedOffset, kMaskedSizeJet4));
}

double OleDateNow() {
    using namespace std::chrono;
    const double seconds = duration<double>(system_clock::now().time_since_epoch()).count();
    constexpr double kUnixEpochAsOleDate = 25569.0; // 1970-01-01
    return kUnixEpochAsOleDate + seconds / 86400.0;
}

} // namespace jet
