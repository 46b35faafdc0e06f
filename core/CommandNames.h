#pragma once
// The command table: one line per built-in command, from which the keywords,
// the icons, the palette, the edit entry and the place of its description
// derive. A keyword's case number is its position plus one; a keyword not in
// the table (case 0) is a plug-in command. The dispatcher's handlers, the
// checker's rules and the parameter layouts are tables indexed by the same
// enumeration, checked at compile time (CoversEveryCommand).
#include <QString>
#include <array>
#include <cstddef>

enum class Command : int {
    Plugin,  // case 0: a keyword not in the table
    Goto, Procedure, Label, Examine, Variable, ScriptEval, MoveMouse, Click, TrouveImage, Lire, Ecrire, Calcul,
    CalculEvolue, Fonction, Commentaire, Champs, Type, Execute, ParcoursSouris, TypeSpecial, Objet, Question,
    Manipulation, Pause, OutilFichier, OutilEcran, OutilAffichage, OutilAlimentation, OutilRepertoire, Quitter,
    Inclusion, Message,
    Slots  // not a command: the size of a table indexed by Command
};

inline constexpr int kCommandSlots = int(Command::Slots);
inline constexpr int kCommandCount = kCommandSlots - 1;  // case 0 aside

// Where a command's palette button stands.
enum class PalettePage { None = -1, Standard = 0, Supplement = 1 };

struct CommandInfo {
    Command id;
    const char16_t* keyword;
    int icon;         // index of the command icons
    int form;         // the dialog that edits it; 0 none
    PalettePage page; // its palette button's page
    int place;        // left to right on that page, from 0
    int button;       // its button "SpeedButton<n>"
    const char16_t* hint;
    const char16_t* node;  // the node of the command tree (core/CommandTreeNodes.h) that
                           // describes it, by its built-in path; null: described under its keyword
    int help = 0;          // the help context of its dialog (F1 there); 0 when it has none
    const char16_t* helpNode = nullptr;  // the section that context opens; null: its description's
};

inline constexpr CommandInfo kCommands[] = {
    // id                       keyword                icon form page          place button hint
    //                          node of the command tree that describes it, help context, its section
    {Command::Goto,              u"Goto",               8,  3,  PalettePage::Standard,  7,  7,  u"Goto",
                                 u"Label & Goto > Goto",            1136, u"Label & Goto"},
    {Command::Procedure,         u"Procedure",          28, 36, PalettePage::Standard,  8,  38, u"Procédure",
                                 u"Procédure",                      1128, nullptr},
    {Command::Label,             u"Label",              7,  3,  PalettePage::Standard,  6,  6,  u"Label",
                                 u"Label & Goto > Label",           1136, u"Label & Goto"},
    {Command::Examine,           u"Examine",            11, 11, PalettePage::Supplement, 4,  11, u"Examine",
                                 u"Examine",                        1025, nullptr},
    {Command::Variable,          u"Variable",           9,  8,  PalettePage::Supplement, 0,  9,  u"Variable",
                                 u"Variable",                       1139, nullptr},
    {Command::ScriptEval,        u"ScriptEval",         27, 25, PalettePage::Supplement, 12, 37, u"Ms Script",
                                 u"Script",                         1150, nullptr},
    {Command::MoveMouse,         u"Move Mouse",         3,  5,  PalettePage::Standard,  2,  4,  u"Déplacement souris",
                                 u"Souris > Déplacement",           1131, nullptr},
    {Command::Click,             u"Click",              2,  6,  PalettePage::Standard,  3,  3,  u"Clique souris",
                                 u"Souris > Clique",                1132, nullptr},
    {Command::TrouveImage,       u"Trouve image",       22, 22, PalettePage::Supplement, 11, 19, u"Trouve image",
                                 u"Trouve Image > Trouve Image",    1125, u"Trouve Image"},
    {Command::Lire,              u"Lire",               16, 15, PalettePage::Supplement, 8,  15, u"Lire et Ecrire",
                                 u"Lire et Ecrire > Lire",          1094, nullptr},
    {Command::Ecrire,            u"Ecrire",             16, 15, PalettePage::None,       0,  0,  nullptr,
                                 u"Lire et Ecrire > Ecrire",        1095, nullptr},
    {Command::Calcul,            u"Calcul",             12, 12, PalettePage::Supplement, 5,  12, u"Calcul",
                                 u"Calcul",                         1026, nullptr},
    {Command::CalculEvolue,      u"Calcul évolué",      26, 24, PalettePage::Supplement, 6,  22, u"Calcul évolué",
                                 u"Calcul > Évolué",                1126, nullptr},
    {Command::Fonction,          u"Fonction",           13, 13, PalettePage::Supplement, 7,  13, u"Fonctions",
                                 u"Fonction",                       1091, nullptr},
    {Command::Commentaire,       u"Commentaire",        15, 14, PalettePage::None,       0,  0,  nullptr,
                                 u"Commentaire > Commentaire",      1093, u"Commentaire"},
    {Command::Champs,            u"Champs",             21, 30, PalettePage::Supplement, 1,  18, u"Champs",
                                 u"Champs > Champs",                1124, u"Champs"},
    {Command::Type,              u"Type",               0,  2,  PalettePage::Standard,  0,  1,  u"Tape de texte",
                                 u"Clavier > Tape de Texte",        1107, nullptr},
    {Command::Execute,           u"Execute",            5,  26, PalettePage::Standard,  4,  5,  u"Executer un fichier, ouvrir une page internet",
                                 u"Exécute",                        1134, nullptr},
    {Command::ParcoursSouris,    u"Parcours souris",    3,  0,  PalettePage::None,       0,  0,  nullptr,
                                 nullptr},
    {Command::TypeSpecial,       u"Type Special",       4,  4,  PalettePage::Standard,  1,  2,  u"Combinaison de touche",
                                 u"Clavier > Combinaison de touche", 1130, nullptr},
    {Command::Objet,             u"Objet",              17, 16, PalettePage::None,       0,  0,  nullptr,
                                 u"Objet > Objet",                  1096, u"Objet"},
    {Command::Question,          u"Question",           10, 9,  PalettePage::Supplement, 2,  10, u"Question",
                                 u"Fenêtre > Question",             1127, u"Fenêtre"},
    {Command::Manipulation,      u"Manipulation",       18, 18, PalettePage::Supplement, 9,  16, u"Manipulation objet",
                                 u"Manipulation sur objet",         1106, nullptr},
    {Command::Pause,             u"Pause",              6,  7,  PalettePage::Standard,  5,  8,  u"Marquer une pause",
                                 u"Pause > Pause",                  1135, u"Pause"},
    {Command::OutilFichier,      u"Outil Fichier",      20, 27, PalettePage::Supplement, 10, 17, u"Outils divers, alimentation, fichier, capture ecran ...",
                                 u"Outils divers > Fichier",        1123, u"Outils divers"},
    {Command::OutilEcran,        u"Outil Ecran",        20, 27, PalettePage::None,       0,  0,  nullptr,
                                 u"Outils divers > Ecran",          1123, u"Outils divers"},
    {Command::OutilAffichage,    u"Outil Affichage",    20, 27, PalettePage::None,       0,  0,  nullptr,
                                 u"Outils divers > Affichage",      1123, u"Outils divers"},
    {Command::OutilAlimentation, u"Outil Alimentation", 20, 27, PalettePage::None,       0,  0,  nullptr,
                                 u"Outils divers > Alimentation",   1123, u"Outils divers"},
    {Command::OutilRepertoire,   u"Outil Répertoire",   20, 27, PalettePage::None,       0,  0,  nullptr,
                                 u"Outils divers > Répertoire",     1123, u"Outils divers"},
    {Command::Quitter,           u"Quitter",            14, 0,  PalettePage::Standard,  9,  14, u"Quitter",
                                 u"Quitter > Quitter"},
    {Command::Inclusion,         u"Inclusion",          29, 0,  PalettePage::Supplement, 13, 30, u"Inclusion",
                                 nullptr},
    {Command::Message,           u"Message",            30, 9,  PalettePage::Supplement, 3,  31, u"Message",
                                 u"Fenêtre > Message",              1127, u"Fenêtre"},
};
static_assert(std::size(kCommands) == kCommandCount, "kCommands: one line per command");

constexpr bool EveryDialogHasItsHelp() {
    for (const CommandInfo& c : kCommands)
        if ((c.form != 0) != (c.help != 0)) return false;
    return true;
}
static_assert(EveryDialogHasItsHelp(), "kCommands: a command with a dialog has its help context, and only such a one");

// The line of a built-in command (case 1..32).
constexpr const CommandInfo& CommandLine(int caseNumber) { return kCommands[caseNumber - 1]; }

// True when a table indexed by Command has exactly one entry per case, in
// the enumeration's order (entries have a member `command`).
template <class Entry, std::size_t N>
constexpr bool CoversEveryCommand(const Entry (&table)[N]) {
    if (N != std::size_t(kCommandSlots)) return false;
    for (std::size_t i = 0; i < N; ++i)
        if (table[i].command != Command(int(i))) return false;
    return true;
}
// The table's lines are in the enumeration's order too.
constexpr bool CommandTableInOrder() {
    for (int i = 0; i < kCommandCount; ++i)
        if (kCommands[i].id != Command(i + 1)) return false;
    return true;
}
static_assert(CommandTableInOrder(), "kCommands: lines in the order of the Command enumeration");

// The 32 keywords, by case number - 1.
extern const std::array<QString, kCommandCount> CommandNames;

// 1..32, or 0 for a plug-in keyword. Exact, case-sensitive.
int CommandCase(const QString& keyword);
// The icon of a built-in command (-1 for case 0).
int CommandIcon(int caseNumber);
// The help context of a command's dialog (0 for a plug-in keyword).
int CommandHelp(const QString& keyword);
