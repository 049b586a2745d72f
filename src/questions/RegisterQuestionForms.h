#pragma once

// Makes the question windows openable by name.
void RegisterQuestionForms();
