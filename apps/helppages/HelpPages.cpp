/*
 * Turns one language file into the texts the program ships for that language. SplitSource cuts the
 * raw bytes at the first description header. CommandNodes rebuilds the command tree from the
 * built-in node list, with the names the language gives. ReadDescriptions orders and checks the
 * description blocks against that tree. The order it returns is the tree's nodes first, then the
 * keys outside the tree, so for each i below nodes.size() description i belongs to node i.
 * LanguageFile and HelpPage both depend on this alignment. Every check appends to a shared error
 * list instead of stopping, so one run reports all problems.
 */
#include "HelpPages.h"

#include "core/CommandNames.h"
#include "core/CommandTreeNodes.h"
#include "core/DescriptionFormat.h"
#include "platform/Cp1252.h"
#include "platform/IniFile.h"

#include <QHash>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace helppages {

namespace {

// What is described beside the built-in nodes: the commands no node
// describes (the command table's node column), under their keywords, then
// the branch of the plug-ins the program adds to the tree
// (engine/GestionCommande.cpp), with its categories.
QStringList keysOutsideTheTree() {
    // Built in command-table order: each command whose node column is null, under its keyword,
    // then the single "Plugins" key last.
    QStringList keys;
    for (const CommandInfo& c : kCommands)
        if (!c.node) keys << QString::fromUtf16(c.keyword);
    return keys << u"Plugins"_s;
}

// The help contexts of a dialog's choices (the categories of "Fonction", the
// actions of "Manipulation", the tools of the tool box), and the node whose
// section F1 opens there. Those of the dialogs are in the command table.
struct Anchor {
    int context;
    const char16_t* node;
};
// Each pair ties a help context to a node path joined with kSeparator. HelpPage checks that every
// path names a description and that no context and no path is used twice.
constexpr Anchor kChoiceAnchors[] = {
    {32, u"Fonction > Date"},
    {33, u"Fonction > Heure"},
    {34, u"Fonction > Clipboard"},
    {35, u"Fonction > Texte"},
    {36, u"Fonction > Ecran"},
    {37, u"Fonction > Curseur"},
    {38, u"Fonction > Handle"},
    {39, u"Fonction > Hasard"},
    {40, u"Fonction > Fichier"},
    {41, u"Fonction > Répertoire système"},
    {47, u"Fonction > Disque"},
    {48, u"Fonction > Nombre"},
    {49, u"Fonction > Paramètre d'exécution"},
    {1097, u"Manipulation sur objet > Restaurer"},
    {1098, u"Manipulation sur objet > Déplacer"},
    {1099, u"Manipulation sur objet > Taille"},
    {1100, u"Manipulation sur objet > Réduire"},
    {1101, u"Manipulation sur objet > Agrandir"},
    {1102, u"Manipulation sur objet > Fermer"},
    {1103, u"Manipulation sur objet > Fermeture forcée"},
    {1104, u"Manipulation sur objet > Déplacement souris"},
    {1105, u"Manipulation sur objet > Changement texte"},
    {42, u"Outils divers > Affichage"},
    {43, u"Outils divers > Alimentation"},
    {44, u"Outils divers > Ecran"},
    {45, u"Outils divers > Fichier"},
    {46, u"Outils divers > Répertoire"},
};

// Every help context with its node: the dialogs' (a command's section, or
// the one its line names), then their choices'.
QVector<Anchor> anchors() {
    QVector<Anchor> all;
    for (const CommandInfo& c : kCommands)
        if (c.help) all.append({c.help, c.helpNode ? c.helpNode : c.node ? c.node : c.keyword});
    return all << QVector<Anchor>(std::begin(kChoiceAnchors), std::end(kChoiceAnchors));
}

// Joins the names along a node's path. It must match the " > " written in kChoiceAnchors and the
// command table, or those keys would match no description.
const QString kSeparator = u" > "_s;

// The look every help page shares, added to its head.
const QString kStyle = uR"(<style>
body { font-family: sans-serif; max-width: 52em; margin: 1em auto; padding: 0 1em; line-height: 1.4; }
h2 { border-bottom: 1px solid #a29b80; margin-top: 2em; }
h3, h4 { margin-bottom: 0.3em; }
ul.sommaire { columns: 2; }
:target { background: #fff3c4; }
</style>
)"_s;

QString escaped(const QString& text) { return text.toHtmlEscaped(); }

// Lines the language file's readers would take for something else: a
// description header or a section.
bool readsAsStructure(const QString& line) {
    // Such a line inside a block would end the block or start a section when the shipped file is
    // read again, so ReadDescriptions reports it.
    return line.startsWith(u";;"_s) || IsSectionLine(line);
}

// Paragraphs, and lists of the lines that begin with "- ".
QString paragraphs(const QStringList& lines) {
    QString html;
    bool inList = false;
    for (const QString& line : lines) {
        const bool item = line.startsWith(u"- "_s);
        if (inList && !item) html += u"</ul>\n"_s;
        if (!inList && item) html += u"<ul>\n"_s;
        inList = item;
        if (item)
            html += u"<li>"_s + escaped(line.mid(2)) + u"</li>\n"_s;
        else if (!line.trimmed().isEmpty())
            html += u"<p>"_s + escaped(line) + u"</p>\n"_s;
    }
    // A list still open after the last line is closed here.
    return inList ? html + u"</ul>\n"_s : html;
}

// Only spaces change, so "Plugins" stays "Plugins" and a keyword "A B" becomes "A-B".
QString outsideAnchor(const QString& keyword) { return QString(keyword).replace(u' ', u'-'); }

}  // namespace

Source SplitSource(const QByteArray& languageFile) {
    // Moves only past lines that are not blank, so the blank lines just before the first header
    // are left out of the sections.
    qsizetype sectionsEnd = 0;  // the end of the last line that is not blank
    for (qsizetype at = 0; at < languageFile.size();) {
        const qsizetype lineEnd = languageFile.indexOf('\n', at);
        const qsizetype next = lineEnd < 0 ? languageFile.size() : lineEnd + 1;
        // Each line is decoded only to test it. The sections are returned as the original bytes,
        // untouched.
        QString line = platform::fromCp1252(languageFile.sliced(at, next - at));
        if (line.endsWith(u'\n')) line.chop(1);
        if (line.endsWith(u'\r')) line.chop(1);
        // The first header ends the scan; everything from that line on is decoded as the
        // description text.
        if (IsDescriptionHeader(line)) return {languageFile.left(sectionsEnd), platform::fromCp1252(languageFile.sliced(at))};
        if (!line.trimmed().isEmpty()) sectionsEnd = next;
        at = next;
    }
    // With no header, the whole file counts as sections and the description text is empty, so
    // ReadDescriptions reports every key as missing.
    return {languageFile, QString()};
}

QVector<Node> CommandNodes(const QString& languageFile) {
    const platform::IniFile ini(languageFile);
    QVector<Node> nodes;
    QStringList baseNames, shownNames;  // of the current node's ancestors and itself
    // The built-in list has one node per line, indented two spaces per level, in pre-order. For
    // example, a line with four spaces cut off is at level 2.
    for (const QString& line : QString::fromUtf16(kCommandTreeNodes).split(u'\n')) {
        const QString name = line.trimmed();
        const int level = int(line.size() - name.size()) / 2;
        const int index = int(nodes.size());
        // Only the first kNamedCommandNodes nodes look up a name, under Form1/Item1, Item2 and on
        // (one-based). The built-in name is the default, and later nodes always keep it.
        const QString shown = index < kNamedCommandNodes
                                  ? ini.ReadString(u"Form1"_s, u"Item%1"_s.arg(index + 1), name)
                                  : name;
        // Cutting both lists to the node's level drops the previous sibling and any deeper names,
        // leaving only the ancestors. Example: "Fonction" at level 0 then "Date" at level 1 gives
        // "Fonction > Date".
        baseNames.resize(level);
        shownNames.resize(level);
        baseNames << name;
        shownNames << shown;
        nodes.append({level, baseNames.join(kSeparator), shownNames.join(kSeparator)});
    }
    return nodes;
}

QVector<Description> ReadDescriptions(const QString& source, const QVector<Node>& nodes, QStringList& errors) {
    // The output follows this key order, not the order of the blocks in the source.
    QStringList keys;
    for (const Node& n : nodes) keys << n.baseKey;
    keys << keysOutsideTheTree();

    QHash<QString, QStringList> blocks;
    QString key;
    for (QString line : source.split(u'\n')) {
        if (line.endsWith(u'\r')) line.chop(1);
        if (IsDescriptionHeader(line)) {
            // Strips the two leading and two trailing characters of ";;key;;".
            key = line.mid(2, line.size() - 4);
            if (!keys.contains(key)) errors << u"Description d'un nœud inconnu : « %1 »."_s.arg(key);
            if (blocks.contains(key)) errors << u"Description donnée deux fois : « %1 »."_s.arg(key);
            // Creates an empty block, so a header with no lines still counts as given for the
            // duplicate test. A repeated header appends to the same block.
            blocks[key];
            continue;
        }
        if (key.isEmpty()) {
            if (!line.trimmed().isEmpty()) errors << u"Texte avant la première description : « %1 »."_s.arg(line);
            continue;
        }
        // The offending line is reported but still kept in the block.
        if (readsAsStructure(line))
            errors << u"Ligne de « %1 » lue comme un en-tête ou une section : « %2 »."_s.arg(key, line);
        blocks[key] << line;
    }

    QVector<Description> descriptions;
    for (const QString& k : keys) {
        // A key with no block gets an empty list. Trailing blank lines are dropped, so a block of
        // blanks alone counts as missing.
        QStringList lines = blocks.value(k);
        while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
        if (lines.isEmpty()) errors << u"Pas de description pour « %1 »."_s.arg(k);
        // Appended even when empty, so that index i stays aligned with node i.
        descriptions.append({k, lines});
    }
    // Two nodes with the same translated path would share one header in the shipped file, and the
    // panel could not tell them apart.
    QSet<QString> shown;
    for (const Node& n : nodes) {
        if (shown.contains(n.shownKey))
            errors << u"Deux nœuds portent le même chemin dans cette langue : « %1 »."_s.arg(n.shownKey);
        shown.insert(n.shownKey);
    }
    return descriptions;
}

QByteArray LanguageFile(QByteArray sections, const QVector<Node>& nodes, const QVector<Description>& descriptions) {
    // A CRLF is added only when the kept sections do not already end with a newline.
    if (!sections.isEmpty() && !sections.endsWith('\n')) sections += "\r\n";
    // The empty first element becomes a leading CRLF once joined, separating the sections from the
    // first header.
    QStringList lines{QString()};  // a blank line after the sections
    for (qsizetype i = 0; i < descriptions.size(); ++i) {
        // Indices below nodes.size() are tree nodes and are written under their translated path.
        // Keys outside the tree keep their built-in key.
        const QString key = i < nodes.size() ? nodes[i].shownKey : descriptions[i].key;
        lines << DescriptionHeader(key) << descriptions[i].lines;
    }
    // The lines are joined with CRLF, get a final CRLF, and are encoded back to Windows-1252.
    return sections + platform::toCp1252(lines.join(u"\r\n"_s) + u"\r\n"_s);
}

QString HelpPage(const QString& frame, const QVector<Node>& nodes, const QVector<Description>& descriptions,
                 QStringList& errors) {
    // A missing mark is reported. The replace at the end then leaves the frame unchanged at that
    // point.
    const QString marker = u"<!-- commandes -->"_s;
    const QString headEnd = u"</head>"_s;
    for (const QString& mark : {marker, headEnd})
        if (!frame.contains(mark)) errors << u"Le cadre de l'aide n'a pas la marque %1."_s.arg(mark);

    // keyOf.value and contexts.value default to the new pair, so the first use of a key or context
    // passes the test and only a conflicting second one is reported.
    QHash<QString, int> contexts;  // a description's built-in key -> its help context
    QHash<int, QString> keyOf;       // and back
    for (const Anchor& a : anchors()) {
        const QString key = QString::fromUtf16(a.node);
        if (!std::any_of(descriptions.begin(), descriptions.end(), [&](const Description& d) { return d.key == key; }))
            errors << u"Contexte d'aide %1 sur un nœud inconnu : « %2 »."_s.arg(a.context).arg(key);
        if (keyOf.value(a.context, key) != key || contexts.value(key, a.context) != a.context)
            errors << u"Contexte d'aide %1 sur deux nœuds, ou nœud « %2 » sous deux contextes."_s.arg(a.context).arg(key);
        contexts.insert(key, a.context);
        keyOf.insert(a.context, key);
    }

    QString contents = u"<ul class=\"sommaire\">\n"_s;
    QString sections;
    for (qsizetype i = 0; i < descriptions.size(); ++i) {
        const bool inTree = i < nodes.size();
        const QString title = inTree ? nodes[i].shownKey : descriptions[i].key;
        const QString& key = descriptions[i].key;
        // The anchor is the help context number if there is one, else "n" plus the index for a
        // tree node (index 5 gives "n5"), else the keyword with hyphens.
        const QString anchor = contexts.contains(key) ? QString::number(contexts[key])
                               : inTree               ? u"n%1"_s.arg(i)
                                                      : outsideAnchor(title);
        // Only top-level nodes and descriptions outside the tree go into the contents. Headings
        // run from h2 at level 0 downward.
        const int level = inTree ? nodes[i].level : 0;
        if (level == 0)
            contents += u"<li><a href=\"#%1\">%2</a></li>\n"_s.arg(anchor, escaped(title));
        sections += u"<h%1 id=\"%2\">%3</h%1>\n"_s.arg(level + 2).arg(anchor, escaped(title));
        sections += paragraphs(descriptions[i].lines);
    }
    contents += u"</ul>\n"_s;
    // The style goes just before "</head>". Every copy of the marker is replaced by the contents
    // followed by the sections.
    return QString(frame).replace(headEnd, kStyle + headEnd).replace(marker, contents + sections);
}

}  // namespace helppages
