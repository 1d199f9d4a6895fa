// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// Where the designs put the controls of three windows that differ, in pixels at scale 1: the
// main window, a main-layout window with exceptions, and a shifted language window.
#include <QSize>

#include <vector>

struct DesignedPlace {
    const char* control;
    int left, top, width, height; // width -1: a label, as wide as its text and at least this high
};
struct DesignedWindow {
    const char* window;
    QSize client;
    std::vector<DesignedPlace> places;
};

inline const DesignedWindow designedPlaces[] = {
    {"TForm1",
     {1666, 798},
     {{"Label2", 40, 18, -1, 13},
      {"Edit2", 40, 37, 121, 21},
      {"Label9", 456, 40, -1, 13},
      {"Edit5", 477, 37, 121, 21},
      {"Button2", 42, 64, 75, 25},
      {"Edit1", 42, 120, 153, 21},
      {"Button3", 44, 147, 75, 25},
      {"Label7", 125, 184, -1, 13},
      {"Button5", 173, 203, 75, 25},
      {"Label10", 36, 234, -1, 13},
      {"Label11", 368, 232, -1, 13},
      {"Memo1", 8, 251, 1601, 534},
      {"ComboBox1", 712, 40, 145, 21},
      {"Button7", 712, 67, 131, 25}}},
    // Main layout with its own exceptions.
    {"TForm13",
     {1688, 778},
     {{"Edit2", 42, 35, 121, 23},
      {"Button3", 42, 147, 75, 25},
      {"Edit3", 192, 37, 121, 23},
      {"Label2", 40, 18, -1, 15},
      {"Label11", 368, 223, -1, 15},
      {"Memo1", 3, 255, 1601, 523}}},
    // Shifted layout: 8 px left, 32 px down, but for the controls placed apart.
    {"TForm26",
     {1777, 777},
     {{"Label2", 32, 50, -1, 15},
      {"Edit2", 34, 67, 121, 23},
      {"Edit3", 184, 69, 121, 23},
      {"Edit5", 469, 69, 121, 23},
      {"Button2", 34, 96, 75, 25},
      {"Edit1", 34, 152, 153, 23},
      {"Button3", 36, 181, 75, 25},
      {"Label5", 28, 216, -1, 15},
      {"Button4", 36, 235, 75, 25},
      {"Button5", 165, 235, 75, 25},
      {"Label10", 28, 266, -1, 15},
      {"Label11", 360, 255, -1, 15},
      {"Memo1", 8, 312, 1601, 465}}},
};
