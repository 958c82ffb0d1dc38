import { describe, expect, it } from 'vitest'
import { appIconFor, notificationFields, notificationTexts } from './notificationView'
import { en, zh } from './testFixture'

describe('notification texts', () => {
  it.each([
    [{ app_name: '微信', title: '张三', body: '你好' }, '张三', '你好'],
    [{ app_name: 'QQ', title: 'QQ', body: '' }, '新通知', '收到一条新通知'],
    [{ app_name: 'QQ', title: 'QQ', body: '三条消息' }, '新通知', '三条消息'],
    [{ app_name: 'Mail', title: '', body: '' }, '新通知', ''],
    [{ app_name: 'Mail', title: '周报', body: '' }, '周报', '周报'],
  ])('%j shows %j over %j', (n, title, body) => {
    const t = notificationTexts(notificationFields({ aumid: 'x', ...n }), zh)
    expect([t.title, t.body]).toEqual([title, body])
  })

  it('fields the host left out or sent as other than text read as empty', () => {
    expect(notificationFields({ aumid: 'x', app_name: 7, title: null } as never)).toEqual({ title: '', appName: '', body: '' })
  })

  it('its own title and body follow the language', () => {
    const t = notificationTexts({ title: 'QQ', appName: 'QQ', body: '' }, en)
    expect([t.title, t.body]).toEqual(['New notification', 'You have a new notification'])
  })

  it.each([
    ['QQ', 'qq'],
    ['TIM QQ', 'qq'],
    ['钉钉', 'dingtalk'],
    ['DingTalk', 'dingtalk'],
    ['Outlook Mail', 'mail'],
    ['邮件', 'mail'],
    ['WeChat', 'wechat'],
    ['微信', 'wechat'],
    ['QQ邮件', 'qq'],
    ['Slack', 'logo'],
    ['', 'logo'],
  ])('app %j gets the %s icon', (app, icon) => expect(appIconFor(app)).toBe(icon))
})
