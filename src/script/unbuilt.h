#pragma once
// Commands whose subsystems are not built yet. Each reads its arguments and
// its following lines as its table row says, then notes NotImplemented with
// its name and does nothing else.

#include "script/scan.h"
#include "shell/engine.h"

namespace quillo {

void EndMepati(Engine& e, const ScanResult& a);
void InputName(Engine& e, const ScanResult& a);
void KillAnime(Engine& e, const ScanResult& a);
void LoadData(Engine& e, const ScanResult& a);
void LoadAnime(Engine& e, const ScanResult& a);
void LoopAnime(Engine& e, const ScanResult& a);
void MeshMenu(Engine& e, const ScanResult& a);
void MainMenu(Engine& e, const ScanResult& a);
void menu(Engine& e, const ScanResult& a);
void StartMepati(Engine& e, const ScanResult& a);
void StartKutipaku2(Engine& e, const ScanResult& a);
void StartKutipaku(Engine& e, const ScanResult& a);
void StartAnime(Engine& e, const ScanResult& a);

}  // namespace quillo
