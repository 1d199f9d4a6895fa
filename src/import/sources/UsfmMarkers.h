// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

// What the USFM reader knows of USFM's markers and book codes, as data: a marker added to USFM
// is one entry here.

namespace import::usfm {

// USFM book codes outside the 66, with the OSIS id and the English name SWORD's locales
// translate, so that these books are named as the OSIS and SWORD routes name them.
struct OtherBook {
    const char* usfmCode;
    const char* osisId;
    const char* englishName;
};

inline constexpr OtherBook otherBooks[] = {
    {"TOB", "Tob", "Tobit"},
    {"JDT", "Jdt", "Judith"},
    {"ESG", "EsthGr", "Esther (Greek)"},
    {"WIS", "Wis", "Wisdom"},
    {"SIR", "Sir", "Sirach"},
    {"BAR", "Bar", "Baruch"},
    {"LJE", "EpJer", "Epistle of Jeremiah"},
    {"S3Y", "PrAzar", "Prayer of Azariah"},
    {"SUS", "Sus", "Susanna"},
    {"BEL", "Bel", "Bel and the Dragon"},
    {"1MA", "1Macc", "I Maccabees"},
    {"2MA", "2Macc", "II Maccabees"},
    {"3MA", "3Macc", "III Maccabees"},
    {"4MA", "4Macc", "IV Maccabees"},
    {"1ES", "1Esd", "I Esdras"},
    {"2ES", "2Esd", "II Esdras"},
    {"MAN", "PrMan", "Prayer of Manasses"},
    {"PS2", "AddPs", "Additional Psalm"},
    {"ODA", "Odes", "Odes"},
    {"PSS", "PssSol", "Psalms of Solomon"},
    {"DAG", "DanGr", "Daniel (Greek)"},
    {"JSA", "JoshA", "Joshua Codex Alexandrinus"},
    {"JDB", "JudgB", "Judges Codex Vaticanus"},
    {"TBS", "TobS", "Tobit Codex Sinaiticus"},
    {"SST", "SusTh", "Susanna Theodotion"},
    {"DNT", "DanTh", "Daniel Theodotion"},
    {"BLT", "BelTh", "Bel and the Dragon Theodotion"},
    {"EZA", "4Ezra", "Apocalypse of Ezra"},
    {"5EZ", "5Ezra", "5 Ezra"},
    {"6EZ", "6Ezra", "6 Ezra"},
    {"PS3", "5ApocSyrPss", "Psalms 152-155"},
    {"2BA", "2Bar", "2 Baruch"},
    {"LBA", "EpBar", "Letter of Baruch"},
    {"JUB", "Jub", "Jubilees"},
    {"ENO", "1En", "Enoch"},
    {"1MQ", "1Meq", "1 Meqabyan"},
    {"2MQ", "2Meq", "2 Meqabyan"},
    {"3MQ", "3Meq", "3 Meqabyan"},
    {"REP", "Reproof", "Reproof"},
    {"4BA", "4Bar", "4 Baruch"},
    {"LAO", "EpLao", "Laodiceans"},
};

// Front and back matter, glossaries and indexes: books without verses.
inline constexpr const char* matterCodes[]
    = {"FRT", "BAK", "OTH", "INT", "CNC", "GLO", "TDX", "NDX", "XXA", "XXB", "XXC", "XXD", "XXE", "XXF", "XXG"};

// Paragraph markers whose text is not verse text: headings, titles, introductions, labels.
// Without their number: \s1 and \mt2 are \s and \mt.
inline constexpr const char* leftOutParagraphs[]
    = {"s",   "ms", "mr",  "sr",  "r",   "d",   "sp",  "mt",   "mte",     "h",   "toc", "toca",  "is",  "ip",
       "ipi", "im", "imi", "ipq", "imq", "ipr", "iq",  "ib",   "ili",     "iot", "io",  "iex",   "imt", "imte",
       "ie",  "cl", "cd",  "cp",  "rem", "ide", "sts", "usfm", "restore", "lit", "qa",  "periph"};

// Character-level spans left out with their content: notes, cross references, figures,
// alternate and published verse and chapter numbers, categories.
// The outline's references and quoted text of an introduction (\ior, \iqt) go with it.
inline constexpr const char* leftOutSpans[]
    = {"f", "fe", "ef", "x", "ex", "fig", "va", "vp", "ca", "rq", "cat", "ior", "iqt"};

// Character styles: their text is verse text (unless inside a left-out span), and after a bar
// they may carry attributes up to their closing marker.
inline constexpr const char* characterStyles[]
    = {"add", "bk",  "dc",   "k",    "nd",  "ord", "pn",  "png", "addpn", "qt",  "sig", "sls", "tl",  "wj",
       "em",  "bd",  "it",   "bdit", "no",  "sc",  "sup", "w",   "wg",    "wh",  "wa",  "rb",  "pro", "jmp",
       "lik", "liv", "litl", "qs",   "qac", "ndx", "xt",  "ref", "fv",    "fr",  "fq",  "fqa", "fk",  "fl",
       "fw",  "fp",  "ft",   "fdc",  "fm",  "xo",  "xk",  "xq",  "xta",   "xop", "xot", "xnt", "xdc"};

} // namespace import::usfm
