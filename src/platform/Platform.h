#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>

// The program's end, the clock and the application folder, each of which
// tests replace with stand-ins.

// Ends the process at once: no window's unload handler runs. SQLite has
// already made every commit durable.
void EndProgram(int status = 0);
QDate Today();
QDateTime Now();
// The folder of the executable.
QString ApplicationFolder();

struct PlatformStandIns {
    std::function<void(int)> endProgram;
    std::function<QDateTime()> now;
    std::function<QString()> applicationFolder;
};
// Installs stand-ins; members left empty keep the real behaviour.
void SetPlatformStandIns(PlatformStandIns standIns);

// Sizes and places are written in twips (1440 to the inch) as the design
// gives them; 15 twips make one pixel at 96 dpi.
constexpr int Twips(int twips)
{
    return twips / 15;
}
constexpr int ToTwips(int pixels)
{
    return pixels * 15;
}
