#pragma once

void OpenAt(int x, int y);
void ToggleMarkAt(int x, int y);
bool InitializeMap(int x, int y);
void CheckWin();
void FinishLoss();
