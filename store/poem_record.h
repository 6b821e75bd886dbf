// One poem as it is built: its fields as strings of its own, with the sentences cut from its
// text. The store keeps its poems packed (store/poem_array.h).
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/sentence_list.h"

#include <cstdint>
#include <string>
#include <vector>

using TStrArray = std::vector<std::string>;

struct TPoemRecord {
    std::string Title;
    std::string Author;
    std::string Dynasty;
    std::string Content;
    // Cut from Content by SplitSentences, in text order; packed, read as string views.
    TSentenceList Sentences;
    // How well known the poem is (higher is better known); 0 where the source has no such
    // column. Only relative order within one load matters.
    int32_t Fame = 0;
    // Other readings of its sentences, as a poem table's READINGS column holds them
    // (store/sentence_readings.h); entries that do not fit are skipped when it is stored.
    std::string Readings = {};
};
