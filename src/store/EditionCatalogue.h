// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QStringView>

#include <array>

namespace store {

// One edition of the scripture file: its table and the facts that belong to it rather than to
// a window. A 27th edition is one row here plus its reading window's row.
struct Edition {
    // The table in the scripture file. The statements put it into SQL text, so it is a plain
    // identifier.
    QStringView table;
    // The language of its text, as a SWORD locale name: the book names the importer gives the
    // table by default, and what the import window matches a source's language against.
    QStringView language;
    // The entry of the language chooser that opens its window, the main window's first.
    QStringView chooserName;
    // Object name of the reading window that reads it.
    QStringView window;
};

// In the reading windows' order: the main window's edition first.
inline constexpr std::array<Edition, 26> editionCatalogue{{
    {u"bible", u"id", u"Indonesia", u"Form1"},
    {u"bible_hindi", u"hi", u"Hindi", u"Form3"},
    {u"bible_china", u"zh_Hans", u"China", u"Form4"},
    {u"bible_french", u"fr", u"Perancis", u"Form5"},
    {u"bible_italia", u"it", u"Italia", u"Form6"},
    {u"bible_belanda", u"nl", u"Belanda", u"Form7"},
    {u"bible_verses_ckjv_sds", u"zh_Hans", u"China(Sederhana)", u"Form8"},
    {u"bible_jerman", u"de", u"Jerman", u"Form9"},
    {u"bible_spanyol", u"es", u"Spanyol", u"Form10"},
    {u"bible_portugis", u"pt", u"Portugis", u"Form11"},
    {u"bible_vietnam", u"vi", u"Vietnam", u"Form12"},
    {u"bible_indonesia_tm", u"id", u"Indonesia(tm)", u"Form13"},
    {u"bible_indonesia_tb", u"id", u"Indonesia(tb)", u"Form14"},
    {u"bible_rusia", u"ru", u"Russia", u"Form15"},
    {u"bible_arab", u"ar", u"Arab", u"Form16"},
    {u"bible_afri", u"af", u"Afrika", u"Form17"},
    {u"bible_bengali", u"bn", u"Bengali", u"Form18"},
    {u"bible_tibetan", u"bo", u"Tibetan", u"Form19"},
    {u"bible_cekoslowakia", u"cs", u"Cekoslowakia", u"Form20"},
    {u"bible_persian", u"fa", u"Persia", u"Form21"},
    {u"bible_finland", u"fi", u"Finland", u"Form22"},
    {u"bible_gujarati", u"gu", u"Gujarati", u"Form23"},
    {u"bible_hausa", u"ha", u"Hausa", u"Form24"},
    {u"bible_ibrani", u"he", u"Ibrani", u"Form25"},
    {u"bible_haiti", u"ht", u"Haiti", u"Form26"},
    {u"bible_hungaria", u"hu", u"Hungaria", u"Form27"},
}};

// The catalogue's row for a table; nullptr for a table that is no edition.
constexpr const Edition* editionByTable(QStringView table)
{
    for (const Edition& edition : editionCatalogue)
        if (edition.table == table)
            return &edition;
    return nullptr;
}

} // namespace store
