// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "shell/LanguageChooser.h"

namespace shell {

namespace {

// Entry texts and the windows they show must agree with the reading window table's chooser
// items; a test holds them together.
constexpr ChooserEntry entries[] = {
    {u"Indonesia", u"Anda menggunakan B.Indonesia", u""},
    {u"Hindi", u"Anda menggunakan B.India", u"Form3"},
    {u"China", u"Anda menggunakan B.China", u"Form4"},
    {u"Perancis", u"Anda menggunakan B.Perancis", u"Form5"},
    {u"Italia", u"Anda menggunakan B.Italia", u"Form6"},
    {u"Belanda", u"Anda menggunakan B.Belanda", u"Form7"},
    {u"China(Sederhana)", u"Anda menggunakan B.China(Sederhana)", u"Form8"},
    {u"Jerman", u"Anda menggunakan B.Jerman", u"Form9"},
    {u"Spanyol", u"Anda menggunakan B.Spanyol", u"Form10"},
    {u"Portugis", u"Anda menggunakan B.Portugis", u"Form11"},
    {u"Vietnam", u"Anda menggunakan B.Vietnam", u"Form12"},
    {u"Indonesia(tm)", u"Anda menggunakan B.Indonesia(tm)", u"Form13"},
    {u"Indonesia(tb)", u"Anda menggunakan B.Indonesia(tb)", u"Form14"},
    {u"Russia", u"Anda menggunakan B.Russia", u"Form15"},
    {u"Arab", u"Anda menggunakan B.Arab", u"Form16"},
    {u"Afrika", u"Anda menggunakan B.Afrika", u"Form17"},
    {u"Bengali", u"Anda menggunakan B.Bengali", u"Form18"},
    {u"Tibetan", u"Anda menggunakan B.Tibetan", u"Form19"},
    {u"Cekoslowakia", u"Anda menggunakan B.Cekoslowakia", u"Form20"},
    {u"Persia", u"Anda menggunakan B.Persia", u"Form21"},
    {u"Finland", u"Anda menggunakan B.Finland", u"Form22"},
    {u"Gujarati", u"Anda menggunakan B.Gujarati", u"Form23"},
    {u"Hausa", u"Anda menggunakan B.Hausa", u"Form24"},
    {u"Ibrani", u"Anda menggunakan B.Ibrani", u"Form25"},
    {u"Haiti", u"Anda menggunakan B.Haiti", u"Form26"},
    {u"Hungaria", u"Anda menggunakan B.Hungaria", u"Form27"},
};

} // namespace

std::span<const ChooserEntry> chooserEntries()
{
    return entries;
}

} // namespace shell
