#pragma once
// The route record: "/" is the home page, "/book/" + n a numbered page, anything else unknown.

struct Adresa {
    int id = 0;
    bool isUnknown = false;
    friend bool operator==(const Adresa&, const Adresa&) = default;
};
