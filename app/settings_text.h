#pragma once
// The kiosk's settings file as the clinics' Windows kiosks save it, made the program's UTF-8 text.
// A byte-order mark names the encoding: UTF-8, UTF-16 LE or UTF-16 BE (Notepad's "Unicode").
// Without one, text that is valid UTF-8 is taken as it is, and any other text is read as code page
// 1251, the clinics' Windows code page (Notepad's "ANSI").
#include <string>

std::string SettingsTextAsUtf8(std::string bytes);
