#pragma once
// The one application object of the user-interface tests, made on first use.
#include <QApplication>
#include <string>

QApplication& TestApplication();

// The build's folder for files a person looks at (screenshots).
std::string TestOutputPath(const std::string& name);
