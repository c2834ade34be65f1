// Start-up: the tables of every subsystem, then the files the engine reads
// before its first command.
#pragma once

// Fills the tables of the board, then of the evaluation, and gives the engine
// settings their defaults. Runs once per process; later calls do nothing.
void InitEngineTables();

// The one-time start-up that main runs before the command loop: the tables,
// the configuration file, the learning file and the books.
void StartUp();
