#pragma once
// A catalogue answer as the service gives it: one grade, one subject and a collection per code,
// shown in the order given.
#include <QByteArray>
#include <QList>

inline QByteArray katalogVidpovid(const QList<int>& kody) {
    QByteArray answer = R"({"CLASSES": {"1": {"name": {"en": "1 grade"}}}, "SUBJECTS": {"1": {"name": {"en": "Maths"}}},)"
                        R"( "PATH": "", "SALT": "s")";
    for (int place = 0; place < kody.size(); ++place) {
        const QByteArray kod = QByteArray::number(kody[place]);
        answer += ", \"" + kod + R"(": {"NAME": "Collection )" + kod + R"(", "PREDMET_ID": "1", "PICTURES": "",)"
                  R"( "LANG": "українська", "YEAR": [1], "VERSION": 1, "TASK_COUNT": 4, "HACK": )"
                  + QByteArray::number(place) + "}";
    }
    return answer + "}";
}
