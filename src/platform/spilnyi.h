#pragma once
// An object the whole process shares (the settings, the results map, the service layer...):
// start-up sets it once and tests set their own. Asking for it before that stops the program with
// its name, so nothing ever writes to a hidden stand-in.
#include <QtGlobal>

template <typename T>
class Spilnyi {
public:
    explicit constexpr Spilnyi(const char* name) : name(name) {}

    T& get() const {
        if (!current) qFatal("%s: asked for before start-up (or the test) set it", name);
        return *current;
    }
    bool dostupnyi() const { return current != nullptr; }
    void set(T* instance) { current = instance; }

private:
    const char* name;
    T* current = nullptr;
};
