// Lint for the pages: the recommended sets of ESLint, typescript-eslint and eslint-plugin-vue.
import js from '@eslint/js'
import pluginVue from 'eslint-plugin-vue'
import globals from 'globals'
import tseslint from 'typescript-eslint'

export default tseslint.config(
  { ignores: ['dist/', 'shots/', 'node_modules/'] },
  js.configs.recommended,
  ...tseslint.configs.recommended,
  ...pluginVue.configs['flat/recommended'],
  {
    files: ['**/*.vue'],
    languageOptions: { parserOptions: { parser: tseslint.parser } },
  },
  {
    languageOptions: { globals: { ...globals.browser } },
    rules: {
      // Template layout is the formatter's: it keeps attributes on one line where they fit and
      // places closing brackets so inline text gains no whitespace.
      'vue/max-attributes-per-line': 'off',
      'vue/singleline-html-element-content-newline': 'off',
      'vue/html-closing-bracket-newline': 'off',
      'vue/html-indent': 'off',
      'vue/html-self-closing': 'off',
    },
  },
  // Neither page borrows from the other: what both use lives in src/shared/.
  {
    files: ['src/main/**'],
    rules: { 'no-restricted-imports': ['error', { patterns: [{ regex: '(^|/)island/', message: 'Move shared code to src/shared/.' }] }] },
  },
  {
    files: ['src/island/**'],
    rules: { 'no-restricted-imports': ['error', { patterns: [{ regex: '(^|/)main/', message: 'Move shared code to src/shared/.' }] }] },
  },
  {
    files: ['src/shared/**'],
    rules: { 'no-restricted-imports': ['error', { patterns: [{ regex: '(^|/)(main|island)/', message: 'Shared code depends on neither page.' }] }] },
  },
  {
    files: ['browser-tests/**', '*.config.{js,ts}'],
    languageOptions: { globals: { ...globals.node } },
  },
)
