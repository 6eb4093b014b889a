#pragma once
// Checks a task package against its contract: the description's keys and types, every file it
// names, the scenes' markup conventions for their templates, narrations and their subtitles.
#include "dzherelo_paketu.h"

#include <QString>
#include <functional>
#include <vector>

struct Vada {
    QString file;     // e.g. "materials/tutorialu.json"
    QString element;  // where in the file: "topics[0].tasks[1]", "#obj_3", or ""
    QString message;
    bool serious = true;  // false: worth a look, but within the contract

    QString text() const;  // "file: element: message" (with "note: " for the light ones)
};

// Whether an SVG text is accepted by the SVG engine; returns the reason when it is not.
using SvgCheck = std::function<std::optional<QString>(const QString& svgText)>;

std::vector<Vada> pereviryPaket(const DzhereloPaketu& source, const SvgCheck& svgCheck);
