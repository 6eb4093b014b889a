/*
 * Checks a task package against what its description, scenes, narration and subtitles need, and
 * collects the findings as a list of Vada. One Perevirka serves one check: it reads the
 * description, walks from topics through tasks to variants, loads each variant's scene and hands
 * it to the rules of its template. Reads of the description go through guarded, so a bad key
 * becomes a finding and the walk goes on where it can. Files and scenes are read through the
 * DzhereloPaketu, whose own problems are added at the end.
 */
#include "perevirka_paketu.h"

#include "dovzhyna_mp3.h"

#include "gra/animacii_rozbir.h"
#include "gra/faily_paketu.h"
#include "gra/koordynaty.h"
#include "gra/opys_paketu.h"
#include "gra/scena.h"
#include "gra/vybir_variantiv.h"
#include "zvuk/subtitle.h"

#include <QMap>
#include <algorithm>
#include <QSet>

namespace {

const QString description = QStringLiteral("/tutorialu.json");
// Compared whole with what daiShablon returns; a name that differs by one letter falls to the "not
// known" note and its scene gets no interaction checks.
const QString chooseCorrect = QStringLiteral("Shablon_1_vubor_pravilnogo");
const QString dragDirect = QStringLiteral("Shablon_2_drag_and_drop");
const QString dragFill = QStringLiteral("Shablon_5_drag_and_drop");
const QString multiTouch = QStringLiteral("Shablon_3_multitach");

// An absent attribute and an empty one both give an empty string; use hasAttr where the difference
// counts.
QString attr(const pugi::xml_node& node, const char* name) {
    return QString::fromUtf8(node.attribute(name).value());
}
bool hasAttr(const pugi::xml_node& node, const char* name) { return bool(node.attribute(name)); }

// Skips text and comments, which pugixml may also list as children. Without an element child, or
// for a null node, the result is a null node, so calls can be chained.
pugi::xml_node firstElement(const pugi::xml_node& node) {
    for (pugi::xml_node child : node.children())
        if (child.type() == pugi::node_element)
            return child;
    return {};
}

pugi::xml_node lastElement(const pugi::xml_node& node) {
    pugi::xml_node last;
    for (pugi::xml_node child : node.children())
        if (child.type() == pugi::node_element)
            last = child;
    return last;
}

// Takes the root's direct element children, in document order. The nodes point into the document
// and must not outlive it.
std::vector<pugi::xml_node> sceneChildren(const pugi::xml_document& document) {
    std::vector<pugi::xml_node> children;
    for (pugi::xml_node child : document.document_element().children())
        if (child.type() == pugi::node_element)
            children.push_back(child);
    return children;
}

QString elementName(const pugi::xml_node& node) {
    const QString id = attr(node, "id");
    return id.isEmpty() ? QStringLiteral("<%1> without id").arg(QString::fromUtf8(node.name())) : u'#' + id;
}

// The class of a scene element's first child group: what pairs an object with its reveal.
std::optional<QString> pairClass(const pugi::xml_node& node) {
    // None means that the first child element is absent or not a "g". A group without a class
    // gives an empty string instead.
    const pugi::xml_node first = firstElement(node);
    if (!first || std::string_view(first.name()) != "g")
        return std::nullopt;
    return attr(first, "class");
}

// Keeps references to the source and the SVG check, so both must outlive it. Findings and the sets
// of things already checked pile up in the object, so a second run on it would repeat old findings
// and skip checks.
class Perevirka {
public:
    Perevirka(const DzhereloPaketu& source, const SvgCheck& svgCheck) : source(source), svgCheck(svgCheck) {}

    std::vector<Vada> run() {
        checkContents();
        // Last: reading the files may have found some too large to check.
        for (const QString& problem : source.containerProblems())
            add(QStringLiteral("archive"), {}, problem);
        return found;
    }

private:
    // Serious findings decide the outcome in main: a single one gives exit code 1 and prevents
    // packing.
    void add(const QString& file, const QString& element, const QString& message, bool serious = true) {
        found.push_back({file, element, message, serious});
    }
    // For what still works but looks wrong; it is printed and does not affect the exit code.
    void note(const QString& file, const QString& element, const QString& message) {
        add(file, element, message, false);
    }
    void checkContents() {
        const auto json = source.read(description);
        if (!json) {
            // A description that is there but over the size limit is not called missing: the read
            // has already recorded it among the container's problems.
            if (!source.exists(description))
                add(source.label(description), {}, QStringLiteral("missing"));
            return;
        }
        try {
            const OpysPaketu opys = OpysPaketu::fromJson(*json, source.label(description));
            checkDescription(opys);
        } catch (const OpysError& error) {
            addError(error);
        }
    }

    // "file: where: problem" as the description reader words it.
    void addError(const OpysError& error) {
        // The file name is cut off, then the part before the next ": " is taken as the place if it
        // holds no space. "FILE: a.b: is missing" gives element "a.b" and message "is missing",
        // while "FILE: bad value: 7" keeps "bad value: 7" whole as the message.
        const QString text = error.message();
        const QString file = source.label(description);
        QString rest = text.startsWith(file + QStringLiteral(": ")) ? text.mid(file.size() + 2) : text;
        const qsizetype colon = rest.indexOf(QStringLiteral(": "));
        const bool located = colon > 0 && !rest.left(colon).contains(u' ');
        add(file, located ? rest.left(colon) : QString(), located ? rest.mid(colon + 2) : rest);
    }
    // Runs one read of the description; a missing or mistyped key becomes a problem.
    template <typename Read>
    bool guarded(Read read) {
        // The result tells the caller whether the value can be used. Where later checks depend on
        // it the caller stops, elsewhere it ignores the result, so that one bad key does not hide
        // the next. Findings added before the throw are kept.
        try {
            read();
            return true;
        } catch (const OpysError& error) {
            addError(error);
            return false;
        }
    }

    // At most one problem is reported for a path. The missing slash is tested first because
    // ZipSource also counts such a path as leading outside, and the message would then mislead.
    void checkFile(const JsonVuzol& where, const char* key, const QString& path, const QString& what) {
        if (!path.startsWith(u'/'))
            add(source.label(description), where.where(),
                QStringLiteral("\"%1\" %2 should begin with \"/\"").arg(QString::fromUtf8(key), path));
        else if (source.leadsOutside(path))
            add(source.label(description), where.where(),
                QStringLiteral("\"%1\" %2 leads outside the package").arg(QString::fromUtf8(key), path));
        else if (!source.exists(path))
            add(source.label(description), where.where(),
                QStringLiteral("%1 %2 (\"%3\") is missing").arg(what, source.label(path), QString::fromUtf8(key)));
    }

    void checkSvgFile(const JsonVuzol& where, const char* key, const QString& path) {
        checkFile(where, key, path, QStringLiteral("the picture"));
        // A picture that is missing or leads outside gives no bytes here, so what checkFile has
        // reported is not reported twice.
        const auto bytes = source.read(path);
        if (!bytes || !svgCheck)
            return;
        // An SvgCheck returns the reason for refusing, or none when it accepts the text. The
        // finding names the picture itself, not the description that points to it.
        if (const auto refused = svgCheck(QString::fromUtf8(*bytes)))
            add(source.label(path), {}, QStringLiteral("the SVG engine refuses it: ") + *refused);
    }

    // A narration name: its MP3 must be there, and cues beside it must parse.
    void checkNarration(const QString& file, const QString& element, const QString& name) {
        // The key joins the name and the element, so a narration used in two places is reported at
        // both, while the same place reached again, say through a scene shared by variants, is
        // skipped.
        if (name.isEmpty() || checkedNarrations.contains(name + u'\n' + element))
            return;
        checkedNarrations.insert(name + u'\n' + element);
        // A part of the name is enough: "goodbye_1" contains "good" and is reported. The file
        // checks below still follow.
        for (const char* effect : {"good", "bad", "happy"}) {
            if (name.contains(QLatin1String(effect)))
                add(file, element, QStringLiteral("narration name %1 contains \"%2\": the built-in %2 effect plays instead")
                                       .arg(name, QLatin1String(effect)));
        }
        const QString mp3 = shlyakhOzvu4ky(name);
        const QString srt = subtitlePathOf(mp3);
        if (source.leadsOutside(mp3) || source.leadsOutside(srt)) {
            add(file, element, QStringLiteral("narration %1 leads outside the package").arg(name));
            return;
        }
        if (!source.exists(mp3)) {
            add(file, element, QStringLiteral("narration %1 is missing").arg(source.label(mp3)));
            return;
        }
        // Subtitles are optional, so their absence is no problem.
        const auto cues = source.read(srt);
        if (!cues)
            return;
        const QList<Subtitle> subtitles = parseSubtitleBytes(*cues);
        if (subtitles.isEmpty()) {
            add(source.label(srt), {}, QStringLiteral("subtitles do not parse (blocks of number, timing, one text line, blank line)"));
            return;
        }
        checkSubtitleLength(source.label(srt), subtitles, mp3);
    }

    // Subtitles that run on past the narration's end show words nobody says.
    void checkSubtitleLength(const QString& label, const QList<Subtitle>& subtitles, const QString& mp3) {
        const auto sound = source.read(mp3);
        const auto length = sound ? dovzhynaMp3(*sound) : std::nullopt;
        // A sound that cannot be read or holds no audio frame has no known length, and the
        // comparison is left out.
        if (!length)
            return;
        constexpr qint64 tolerance = 250;  // ms: the frames' rounding and a breath of silence
        // For a narration of 3000 ms a cue ending at 3250 passes and one ending at 3251 is
        // reported. Only the first such cue is named, as the ones after it would mostly repeat the
        // same fault.
        for (const Subtitle& cue : subtitles)
            if (cue.end > *length + tolerance) {
                add(label, QStringLiteral("\"%1\"").arg(cue.text),
                    QStringLiteral("the cue runs to %1 s, past the narration's end at %2 s")
                        .arg(cue.end / 1000.0, 0, 'f', 2).arg(*length / 1000.0, 0, 'f', 2));
                return;
            }
    }

    void checkDescription(const OpysPaketu& opys) {
        const JsonVuzol& root = opys.json();
        const QString file = source.label(description);
        guarded([&] {
            const QString exit = opys.exitButtonCoordinates();
            if (!z4ytatuKoordynaty(exit))
                add(file, {}, QStringLiteral("\"exit_button_coordinates\" %1 is not a position").arg(exit));
        });
        std::vector<JsonVuzol> topics;
        if (!guarded([&] { topics = root.objects("topics"); }))
            return;
        if (topics.empty())
            add(file, {}, QStringLiteral("\"topics\" holds no topic"));
        // Shared by all topics, since ids must differ across the whole package and not just within
        // one topic.
        QMap<qint64, QString> taskIds;
        for (const JsonVuzol& topicJson : topics) {
            const Tema topic(topicJson);
            // Called for the exception alone: a missing or mistyped key becomes a problem, and a
            // good value is dropped.
            guarded([&] { topic.nomer(); });
            guarded([&] { topic.title(); });
            guarded([&] { checkSvgFile(topicJson, "topic_icon", topic.topicIcon()); });
            guarded([&] { checkNarration(file, topicJson.where(), topic.topicAudiofile()); });
            std::vector<JsonVuzol> tasks;
            // Without a task list there is nothing to walk in this topic, but the other topics are
            // still checked.
            if (!guarded([&] { tasks = topicJson.objects("tasks"); }))
                continue;
            for (const JsonVuzol& taskJson : tasks)
                checkTask(Zavdannya(taskJson), taskIds);
        }
    }

    void checkTask(const Zavdannya& task, QMap<qint64, QString>& taskIds) {
        const JsonVuzol& json = task.json();
        const QString file = source.label(description);
        guarded([&] {
            const qint64 id = task.id();
            // The lookup comes before the insert, which replaces the stored place. With one id
            // used three times, the second use names the first and the third names the second.
            if (taskIds.contains(id))
                add(file, json.where(), QStringLiteral("\"id\" %1 is also the id of %2: their marks would be one")
                                            .arg(id).arg(taskIds[id]));
            taskIds.insert(id, json.where());
        });
        guarded([&] { task.number(); });
        guarded([&] { task.taskStartIcon(); });
        guarded([&] {
            if (const auto preview = task.preview())
                checkFile(json, "preview", *preview, QStringLiteral("the preview"));
            else
                note(file, json.where(), QStringLiteral("no \"preview\": the preview shows as a broken picture"));
        });
        guarded([&] { checkNarration(file, json.where(), task.taskAudiofile()); });
        QString taskTemplate;
        if (!guarded([&] { taskTemplate = task.masterTemplateName(); }))
            return;
        std::vector<Varyant> variants;
        if (!guarded([&] { variants = task.variants(); }))
            return;
        // Runs the choice of variants with a chooser that returns 0, so nothing is random here;
        // the selection is dropped and only an OpysError from it counts.
        guarded([&] { vyberyVarianty(task, [](int) { return 0; }); });
        // The first variant sets the rule for the task: when it is numbered "1.1", a later "2" is
        // reported. When the first has no point in its number, the loop does not ask about groups.
        const bool grouped = guarded([&] { variants.front().variantNumber(); })
                             && variants.front().variantNumber().contains(u'.');
        for (const Varyant& variant : variants) {
            guarded([&] {
                if (grouped && !variant.variantNumber().contains(u'.'))
                    add(file, variant.json().where(),
                        QStringLiteral("\"variant_number\" %1 has no group though the first variant has one")
                            .arg(variant.variantNumber()));
            });
            checkVariant(variant, task, taskTemplate);
        }
    }

    // Goes from the variant's keys to its scene file and then to the rules of its template. It
    // returns as soon as something the later steps need is absent: the number, the scenario, the
    // scene name, the file's bytes or a loadable scene.
    void checkVariant(const Varyant& variant, const Zavdannya& task, const QString& taskTemplate) {
        const JsonVuzol& json = variant.json();
        const QString file = source.label(description);
        QString number;
        if (!guarded([&] { number = variant.variantNumber(); }))
            return;
        guarded([&] { checkNarration(file, json.where(), variant.variantAudiofile()); });
        guarded([&] { variant.masterTemplateName(); });
        std::optional<QString> scenario;
        if (!guarded([&] { scenario = variant.scenario(); }))
            return;
        const QString shablon = daiShablon(number, taskTemplate);
        // Two separate questions: the resolved template decides whether the scene is parsed as an
        // animation, while the variant's number or the task's template decides whether "audio_ukr"
        // is required. They need not agree, so do not merge them.
        const bool animation = shablon.contains(QLatin1String("anim"));
        const bool animationFile = number.contains(QLatin1String("anim")) || taskTemplate.contains(QLatin1String("anim"));
        if (animationFile)
            guarded([&] {
                if (!variant.json().has("audio_ukr"))
                    json.fail(QStringLiteral("required key \"audio_ukr\" of an animation scene is missing"));
                variant.audioUkr();
            });
        QString html;
        if (!guarded([&] { html = variant.html(); }))
            return;
        if (!failZapysu(html))
            add(file, json.where(), QStringLiteral("scene file name %1 does not give a record file (two \"_\"-separated pieces)")
                                        .arg(html));
        // Starts as the "html" value, so that if failScenu throws, the checks go on with that
        // file.
        QString sceneFile = html;
        guarded([&] { sceneFile = failScenu(variant, task); });
        // The problem names the key the path came from: "audio_ukr" when an animation's file
        // differs from the "html" value.
        checkFile(json, animationFile && sceneFile != html ? "audio_ukr" : "html", sceneFile, QStringLiteral("the scene"));
        const auto bytes = source.read(sceneFile);
        if (!bytes)
            return;
        const ScenaAboPomylka loaded = zavantazhytyScenuZBaitiv(*bytes, animation);
        if (!loaded.scena) {
            add(source.label(sceneFile), {}, loaded.pomylka);
            return;
        }
        // Animations leave here, before the root element test and the interaction rules, because
        // they are checked from their text.
        if (animation) {
            checkAnimation(source.label(sceneFile), loaded.scena->tekst);
            return;
        }
        const Scena& scena = *loaded.scena;
        const QString label = source.label(sceneFile);
        if (std::string_view(scena.document->document_element().name()) != "svg") {
            add(label, {}, QStringLiteral("the root element is <%1>, not <svg>")
                               .arg(QString::fromUtf8(scena.document->document_element().name())));
            return;
        }
        // The template is part of the key: one file used by two variants under the same template
        // is checked once, but under another template it is checked again, as other rules apply.
        if (checkedScenes.contains(sceneFile + u'\n' + shablon))
            return;
        checkedScenes.insert(sceneFile + u'\n' + shablon);
        if (svgCheck) {
            if (const auto refused = svgCheck(scena.tekst))
                add(label, {}, QStringLiteral("the SVG engine refuses the scene: ") + *refused);
        }
        // Holds a reference to the loaded document and nodes inside it, so it is valid only while
        // loaded lives, which is until this method returns.
        SceneCheck check{label, *scena.document, sceneChildren(*scena.document)};
        checkCommon(check);
        // Stays none when the steps cannot be read; checkSteps then has nothing to compare and
        // returns.
        std::optional<QStringList> kroky;
        guarded([&] { kroky = daiKroky(variant); });
        if (shablon == chooseCorrect)
            checkChooseCorrect(check, kroky);
        else if (shablon == multiTouch)
            checkMultiTouch(check);
        else if (shablon == dragDirect)
            checkDragDirect(check, kroky);
        else if (shablon == dragFill)
            checkDragFill(check, variant);
        else
            note(file, json.where(), QStringLiteral("template %1 is not known: the scene is shown without interaction")
                                         .arg(shablon));
    }

    void checkAnimation(const QString& label, const QString& text) {
        // Here the label alone is the key, since an animation is checked the same way whatever
        // variant leads to it.
        if (checkedScenes.contains(label))
            return;
        checkedScenes.insert(label);
        const RozbirAnimacii rozbir = rozibratyAnimaciyu(text);
        if (!rozbir.pomylka.isEmpty()) {
            add(label, {}, QStringLiteral("the animation cannot be read: ") + rozbir.pomylka);
            return;
        }
        if (rozbir.objekty.isEmpty())
            add(label, {}, QStringLiteral("no animated object"));
        for (const OpysObjekta& objekt : rozbir.objekty) {
            // Written as a negated "greater than" so that a duration that is not a number is
            // reported too.
            if (!(objekt.duration > 0))
                add(label, objekt.name, QStringLiteral("the animation has no positive duration"));
            if (objekt.kadry.isEmpty())
                note(label, objekt.name, QStringLiteral("no key frames: the object stands still"));
            if (svgCheck) {
                if (const auto refused = svgCheck(objekt.sprait.svg))
                    add(label, objekt.name, QStringLiteral("the SVG engine refuses the sprite: ") + *refused);
            }
        }
    }

    // A scene as the template checks see it: the root's direct element children, picked by a test
    // or by "data-obj_type". Nested elements are deliberately not searched, as answers work only
    // at this level.
    struct SceneCheck {
        QString label;
        const pugi::xml_document& document;
        std::vector<pugi::xml_node> children;

        std::vector<pugi::xml_node> where(const std::function<bool(const pugi::xml_node&)>& test) const {
            std::vector<pugi::xml_node> selected;
            for (const pugi::xml_node& child : children)
                if (test(child))
                    selected.push_back(child);
            return selected;
        }
        std::vector<pugi::xml_node> ofType(const char* type) const {
            return where([&](const pugi::xml_node& n) { return attr(n, "data-obj_type") == QLatin1String(type); });
        }
    };

    // The rules that hold for every template. An id used three times is reported twice, once at
    // each repeat, and elements without an id do not count as sharing one.
    void checkCommon(const SceneCheck& scene) {
        QSet<QString> ids;
        for (const pugi::xml_node& child : scene.children) {
            const QString id = attr(child, "id");
            if (!id.isEmpty() && ids.contains(id))
                add(scene.label, u'#' + id, QStringLiteral("the id is used by more than one scene element"));
            ids.insert(id);
            // The template checks look at whether "data-correct" is present, not at its value, so
            // an element with "false" would count as an answer.
            if (hasAttr(child, "data-correct") && attr(child, "data-correct") != QLatin1String("true"))
                add(scene.label, elementName(child),
                    QStringLiteral("\"data-correct\" is %1: elements that are not answers carry no \"data-correct\"")
                        .arg(attr(child, "data-correct")));
            if (hasAttr(child, "data-group-id") && !hasAttr(child, "data-group_id"))
                add(scene.label, elementName(child), QStringLiteral("\"data-group-id\" is written with \"-\": the attribute is \"data-group_id\""));
            if (hasAttr(child, "data-correctsound"))
                checkNarration(scene.label, elementName(child), attr(child, "data-correctsound"));
            if ((hasAttr(child, "data-correct") || hasAttr(child, "data-active")) && id.isEmpty())
                add(scene.label, elementName(child), QStringLiteral("an answer element needs an \"id\" to be hit"));
        }
        // The path asks for at least one level below the root's children, so the children
        // themselves, where these attributes belong, do not match.
        for (pugi::xpath_node nested : scene.document.select_nodes("/*/*//*[@data-correct or @data-active]"))
            add(scene.label, elementName(nested.node()),
                QStringLiteral("\"data-correct\"/\"data-active\" only work on children of the root"));
    }

    // Compares how many steps and how many correct objects each group has; the order of the steps
    // plays no part. With two correct objects in group 1 and one in group 2, the steps g1, g2, g1
    // fit, g1, g2, g2 have the right count but the wrong groups, and g1, g2 are one too few.
    void checkSteps(const SceneCheck& scene, const std::optional<QStringList>& kroky,
                    const std::vector<pugi::xml_node>& correct) {
        if (!kroky)
            return;
        QMap<QString, int> wanted, given;
        for (const pugi::xml_node& node : correct)
            ++wanted[attr(node, "data-group_id")];
        for (const QString& step : *kroky) {
            // A step is exactly two characters, so "g1" passes and "g10" is reported. Such a step
            // is not counted for a group, so a second finding about the groups may follow.
            if (step.size() != 2 || !step.startsWith(u'g'))
                add(scene.label, {}, QStringLiteral("step %1 is not g followed by one group id").arg(step));
            else
                ++given[step.mid(1)];
        }
        if (kroky->size() != qsizetype(correct.size()))
            add(scene.label, {}, QStringLiteral("%1 steps for %2 correct objects: one step per correct object")
                                     .arg(kroky->size()).arg(correct.size()));
        else if (wanted != given)
            add(scene.label, {}, QStringLiteral("the steps' groups do not match the correct objects' \"data-group_id\""));
    }

    // An object and its reveal are paired by the class of their first child group. Several objects
    // may share one reveal. The class "under_obj" must be the reveal's whole class attribute, not
    // one of several.
    void checkRevealsOf(const SceneCheck& scene, const std::vector<pugi::xml_node>& objects) {
        const auto reveals = scene.where([](const pugi::xml_node& n) { return attr(n, "class") == QLatin1String("under_obj"); });
        for (const pugi::xml_node& object : objects) {
            const auto cls = pairClass(object);
            if (!cls) {
                add(scene.label, elementName(object), QStringLiteral("the object's first child is not a group, so it cannot be judged"));
                continue;
            }
            const bool revealed = std::any_of(reveals.begin(), reveals.end(), [&](const pugi::xml_node& r) {
                return pairClass(r) == cls;
            });
            if (!revealed)
                add(scene.label, elementName(object),
                    QStringLiteral("no \"under_obj\" reveal whose first group has class \"%1\"").arg(*cls));
        }
    }

    void checkChooseCorrect(const SceneCheck& scene, const std::optional<QStringList>& kroky) {
        const auto correct = scene.where([](const pugi::xml_node& n) { return hasAttr(n, "data-correct"); });
        if (correct.empty())
            add(scene.label, {}, QStringLiteral("no correct object: the scene can never finish"));
        // Tapping needs the exact value "true"; the drag templates below ask only that the
        // attribute is there.
        for (const pugi::xml_node& node : correct)
            if (attr(node, "data-active") != QLatin1String("true"))
                add(scene.label, elementName(node), QStringLiteral("a correct object without data-active=\"true\" cannot be tapped"));
        checkRevealsOf(scene, correct);
        checkSteps(scene, kroky, correct);
    }

    void checkMultiTouch(const SceneCheck& scene) {
        const auto correct = scene.where([](const pugi::xml_node& n) { return hasAttr(n, "data-correct"); });
        if (correct.empty())
            add(scene.label, {}, QStringLiteral("no correct object: the scene can never finish"));
        QSet<QString> groups;
        for (const pugi::xml_node& node : correct) {
            if (attr(node, "data-active") != QLatin1String("true"))
                add(scene.label, elementName(node), QStringLiteral("a correct object without data-active=\"true\" cannot be tapped"));
            if (!hasAttr(node, "data-group_id"))
                add(scene.label, elementName(node), QStringLiteral("a correct object needs \"data-group_id\""));
            // Collected for the "end" elements further down, which need a correct object of their
            // own group.
            groups.insert(attr(node, "data-group_id"));
        }
        checkRevealsOf(scene, correct);
        const auto objects = scene.where([](const pugi::xml_node& n) {
            // "object" may stand among other classes, as in "object big", so the attribute is
            // split and not compared whole.
            return attr(n, "class").split(u' ').contains(QLatin1String("object"));
        });
        for (const pugi::xml_node& node : correct) {
            const auto cls = pairClass(node);
            // An object without a pairing group is passed over, as checkRevealsOf has already
            // reported it.
            if (cls && std::none_of(objects.begin(), objects.end(), [&](const pugi::xml_node& o) { return pairClass(o) == cls; }))
                add(scene.label, elementName(node),
                    QStringLiteral("no scene element of class \"object\" pairs with the reveal \"%1\"").arg(*cls));
        }
        for (const pugi::xml_node& end : scene.ofType("end"))
            if (!groups.contains(attr(end, "data-group_id")))
                add(scene.label, elementName(end),
                    QStringLiteral("\"end\" element of group \"%1\" that no correct object completes").arg(attr(end, "data-group_id")));
    }

    // Object group → first child group → its first child → that one's last child (the drag node).
    void checkDragStructure(const SceneCheck& scene, const pugi::xml_node& object) {
        // Tested level by level, and lastElement is asked only when inner exists. The moved
        // element may be of any kind, but the first child must be a "g".
        const pugi::xml_node placement = firstElement(object);
        const pugi::xml_node inner = placement ? firstElement(placement) : pugi::xml_node();
        if (!placement || std::string_view(placement.name()) != "g" || !inner || !lastElement(inner))
            add(scene.label, elementName(object),
                QStringLiteral("a drag object needs a first child group whose first child holds the moved element"));
    }

    void checkFieldPlacement(const SceneCheck& scene, const pugi::xml_node& field) {
        const pugi::xml_node first = firstElement(field);
        if (!first || std::string_view(first.name()) != "g")
            add(scene.label, elementName(field), QStringLiteral("a field needs a first child group that places objects on it"));
    }

    // Matches three sides by group: the fields that accept it, the correct objects dragged there
    // and the "end" elements shown after a drop. A correct object needs an accepting field, a
    // group needs at least one "end" element, and it may not have more of them than correct
    // objects.
    void checkDragDirect(const SceneCheck& scene, const std::optional<QStringList>& kroky) {
        const auto fields = scene.ofType("field");
        const auto ends = scene.ofType("end");
        // A field may carry "data-correct" itself, and must not be counted as an object to drag.
        const auto correct = scene.where([](const pugi::xml_node& n) {
            return hasAttr(n, "data-correct") && attr(n, "data-obj_type") != QLatin1String("field");
        });
        if (fields.empty())
            add(scene.label, {}, QStringLiteral("no \"field\" element to drop on"));
        if (correct.empty())
            add(scene.label, {}, QStringLiteral("no correct object: the scene can never finish"));
        QSet<QString> accepted;
        for (const pugi::xml_node& field : fields) {
            checkFieldPlacement(scene, field);
            // A field may take several groups: "1,2" accepts objects of group 1 and of group 2. In
            // checkDragFill the same list has another meaning, one group for each solution.
            for (const QString& group : attr(field, "data-group_id").split(u','))
                accepted.insert(group);
        }
        QMap<QString, int> correctPerGroup, endsPerGroup;
        for (const pugi::xml_node& node : correct) {
            const QString group = attr(node, "data-group_id");
            ++correctPerGroup[group];
            if (!hasAttr(node, "data-active"))
                add(scene.label, elementName(node), QStringLiteral("a correct object without \"data-active\" cannot be dragged"));
            if (attr(node, "data-obj_type") != QLatin1String("start"))
                add(scene.label, elementName(node), QStringLiteral("a correct object needs data-obj_type=\"start\" for hints"));
            if (!accepted.contains(group))
                add(scene.label, elementName(node), QStringLiteral("no field accepts group \"%1\"").arg(group));
        }
        // Covers wrong answers as well as correct ones, since any active object can be dragged and
        // needs the nested groups.
        for (const pugi::xml_node& node : scene.where([](const pugi::xml_node& n) { return hasAttr(n, "data-active"); }))
            if (attr(node, "data-obj_type") != QLatin1String("field"))
                checkDragStructure(scene, node);
        for (const pugi::xml_node& end : ends)
            ++endsPerGroup[attr(end, "data-group_id")];
        // Three "end" elements for two correct objects are reported, two for three are not. A
        // group with no correct object counts as 0, so its "end" elements are reported too.
        for (auto it = endsPerGroup.cbegin(); it != endsPerGroup.cend(); ++it)
            if (correctPerGroup.value(it.key()) < it.value())
                add(scene.label, {}, QStringLiteral("%1 \"end\" elements of group \"%2\" but %3 correct objects to show them")
                                         .arg(it.value()).arg(it.key()).arg(correctPerGroup.value(it.key())));
        for (auto it = correctPerGroup.cbegin(); it != correctPerGroup.cend(); ++it)
            if (!endsPerGroup.contains(it.key()))
                add(scene.label, {}, QStringLiteral("no \"end\" element for group \"%1\": its drops show nothing").arg(it.key()));
        checkSteps(scene, kroky, correct);
    }

    // Each field lists the right object's group for each solution, so the lists must be of equal
    // length and each group must belong to an existing object.
    void checkDragFill(const SceneCheck& scene, const Varyant& variant) {
        std::optional<QString> mode;
        // If the read throws, mode stays none, which equals neither value, so the message below
        // follows the read error.
        guarded([&] { mode = daiScenario(variant); });
        if (mode != QLatin1String("copy") && mode != QLatin1String("move"))
            add(source.label(description), variant.json().where(),
                QStringLiteral("\"scenario\" of a fill-and-check scene is \"copy\", \"move\", or \"\" with its own "
                               "\"master_template_name\" Shablon_5_drag_and_drop"));
        const auto ends = scene.ofType("end");
        if (ends.size() != 1)
            add(scene.label, {}, QStringLiteral("%1 \"end\" elements: a fill-and-check scene has one check element")
                                     .arg(ends.size()));
        const auto fields = scene.ofType("field");
        if (fields.empty())
            add(scene.label, {}, QStringLiteral("no \"field\" element to fill"));
        QSet<QString> ids;
        for (const pugi::xml_node& child : scene.children)
            ids.insert(attr(child, "id"));
        // The -1 stands for "no field seen yet". Each field is compared with the one before it, so
        // lengths 2, 3, 2 give two findings, at the second and at the third field.
        qsizetype solutions = -1;
        for (const pugi::xml_node& field : fields) {
            checkFieldPlacement(scene, field);
            bool ordered = false;
            // Takes the piece between the first and the second "_": "field_3_a" gives 3, while
            // "field" gives an empty piece and "field_x" no number, and both are reported.
            attr(field, "id").section(u'_', 1, 1).toLongLong(&ordered);
            if (!ordered)
                add(scene.label, elementName(field), QStringLiteral("a field's id needs a whole number after its first \"_\""));
            if (!hasAttr(field, "data-group_id")) {
                add(scene.label, elementName(field), QStringLiteral("a field without \"data-group_id\" can never be right"));
                continue;
            }
            const QStringList groups = attr(field, "data-group_id").split(u',');
            if (solutions >= 0 && groups.size() != solutions)
                add(scene.label, elementName(field), QStringLiteral("%1 solutions where the other fields have %2")
                                                         .arg(groups.size()).arg(solutions));
            solutions = groups.size();
            // Group "4" needs a root child with the id "obj_4".
            for (const QString& group : groups)
                if (!ids.contains(QStringLiteral("obj_") + group))
                    add(scene.label, elementName(field), QStringLiteral("no object \"obj_%1\" for group \"%1\"").arg(group));
        }
        for (const pugi::xml_node& node : scene.where([](const pugi::xml_node& n) { return hasAttr(n, "data-active"); })) {
            if (attr(node, "data-obj_type") == QLatin1String("field"))
                continue;
            const QString group = attr(node, "data-group_id");
            // For group "4" the id must be "obj_4" exactly, which is also the name the fields'
            // groups are looked up by. A group that is empty or holds "_" is refused even when the
            // id matches it.
            if (group.isEmpty() || group.contains(u'_') || attr(node, "id") != QStringLiteral("obj_") + group)
                add(scene.label, elementName(node), QStringLiteral("a draggable object is named \"obj_\" + its \"data-group_id\""));
            checkDragStructure(scene, node);
            if (mode == QLatin1String("move") && !hasAttr(node, "data-start_trans"))
                add(scene.label, elementName(node), QStringLiteral("in \"move\" mode an object needs \"data-start_trans\""));
        }
    }

    const DzhereloPaketu& source;
    // May be empty; it is tested before each call, and without it the SVG engine's verdict is left
    // out.
    const SvgCheck& svgCheck;
    std::vector<Vada> found;
    QSet<QString> checkedNarrations;
    QSet<QString> checkedScenes;
};

}  // namespace

// Gives "FILE: ELEMENT: message", without the element when there is none, and with "note: " before
// the message of a finding that is not serious.
QString Vada::text() const {
    QString line = file + QStringLiteral(": ");
    if (!element.isEmpty())
        line += element + QStringLiteral(": ");
    return line + (serious ? QString() : QStringLiteral("note: ")) + message;
}

// Makes a fresh Perevirka for each call, so nothing found or marked as checked carries over from
// one package to another.
std::vector<Vada> pereviryPaket(const DzhereloPaketu& source, const SvgCheck& svgCheck) {
    return Perevirka(source, svgCheck).run();
}
