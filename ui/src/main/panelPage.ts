// The main panel's page: its component and its texts.
export { default } from './MainPanel.vue'
export { messages } from './messages'
